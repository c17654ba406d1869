#!/usr/bin/env python3
"""Every backend call the app makes is one the local backend serves.

Reads the app's sources (app/) for what it asks of the backend:
  - procedures: the names given to .rpc()/.rpcBytes() and to the app's own
    helpers that hand a name on to them, and every "fn_..." text;
  - tables: the names given to .from() on the REST client (and to helpers that
    hand a name on to it), with the columns their queries name: the select
    lists (embedded relations included, as tables of their own), the filters,
    the order, the upsert's conflict columns and the keys of the insert,
    upsert and update bodies written out where the query is built, and the
    writes themselves (insert, upsert, update, delete), each of which the
    local backend's write rules must give to some client;
  - storage buckets: storage().from() and the public object addresses;
  - edge functions: functions().invoke() (and helpers around it) and the
    "/functions/v1/<name>" addresses;
and compares them with what the local backend serves, as the program itself
lists it (fake_backend_server --list-served, after loading the demo league).
One line for each thing the local backend lacks, naming the first place of
the app that asks for it, and one for each procedure that a fixed answer of
the seed serves in place of the local backend's own procedure (which would
answer anyone with what it was seeded with and change nothing).

  check_backend_contract.py ROOT --server BIN --seed SEED   (the CTest test)
  check_backend_contract.py ROOT --served FILE               (a listing at hand)
  add --report to print everything found, and what could not be read statically.

A column list built at run time (a record's toJson()) cannot be read from the
query; KNOWN_BODIES below names the keys of those bodies, read from the code
that builds them.
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys

# Files whose "fn_..." texts name no call: the procedures that may be sent
# again after a dropped connection (a list the HTTP stack checks requests
# against, not requests of its own).
NOT_CALLS = {
    'app/core/backend/qor_may_retry.cpp',
}

# Bodies whose keys are built by a function rather than written at the
# query: (file, the body expression) -> the keys that function writes.
KNOWN_BODIES = {
    # the team's editable fields, from EditTeamScreen::save (edit_team_screen.cpp)
    ('app/features/edit_team/services/edit_team_store.cpp', 'values'):
        ['name', 'tag', 'description', 'manifesto', 'language', 'commitment', 'is_recruiting'],
    # TeamVisionScreen::runEdit: the team, the time and author, and one text per section of visionSections()
    ('app/features/team_vision/screens/team_vision_screen.cpp', 'row'):
        ['team_id', 'updated_at', 'updated_by', 'mission', 'season_goals', 'multi_year_plan', 'team_identity',
         'values_culture'],
}

# Queries whose table and columns are data of the code (a table of reads, a
# record of the table to write) rather than the query's own arguments: the
# file, and the tables and columns it names that way. The check fails when a
# listed table no longer appears in its file, so the list cannot outlive the code.
KNOWN_QUERIES = {
    # PelotonStatsService::statsFor's three reads (rider_attributes: the columns of kPelotonAttributes)
    'app/features/peloton/services/peloton_stats_service.cpp': {
        'riders': ['id', 'birth_year'],
        'rider_attributes': ['rider_id', 'fitness', 'fatigue', 'sprint', 'climbing', 'time_trial', 'endurance',
                             'acceleration', 'recovery', 'technical_descent'],
        'peloton_rider_stats': ['rider_id', 'fitness_peak', 'morale', 'stage_wins', 'gc_position', 'gc_division_tier'],
    },
    # RiderSocialService::write through targetOf()
    'app/features/peloton/services/rider_social_service.cpp': {
        'rider_follows': ['follower_id', 'followed_id'],
        'rider_blocks': ['blocker_id', 'blocked_id'],
    },
    # galleryFileReferenced over the GalleryFiles of each gallery
    'app/core/gallery/rider_gallery_service.cpp': {'rider_gallery': ['id', 'image_url']},
    'app/core/gallery/team_gallery_service.cpp': {'team_gallery_items': ['id', 'media_url']},
}

# Writes whose query the scan cannot follow (a helper that returns the table,
# a table chosen at run time): the file, and each table with the writes it
# makes. The check fails when the file no longer names the table or the write.
KNOWN_WRITES = {
    # FeedbackService's table() helper
    'app/features/feedback/services/feedback_service.cpp': {'feedback_tickets': ['insert', 'update']},
    # RiderSocialService::write through targetOf()
    'app/features/peloton/services/rider_social_service.cpp': {
        'rider_follows': ['insert', 'remove'],
        'rider_blocks': ['insert', 'remove'],
    },
}

IDENT = r'[A-Za-z_]\w*'
KEYWORDS = {'for', 'if', 'while', 'switch', 'catch', 'return', 'sizeof', 'decltype'}
FILTER_METHODS = {'eq', 'neq', 'gt', 'gte', 'lt', 'lte', 'like', 'ilike', 'is', 'in', 'not_', 'order',
                  'contains', 'containedBy', 'overlaps', 'textSearch', 'match'}
BODY_METHODS = {'insert', 'upsert', 'update'}
# The query builder's writes, as the local backend's write rules name them.
WRITE_METHODS = {'insert': 'insert', 'upsert': 'upsert', 'update': 'update', 'remove': 'delete'}
SNAKE = re.compile(r'^[a-z][a-z0-9]*(?:_[a-z0-9]+)*$')
PROCEDURE_NAME = re.compile(r'^[a-z][a-z0-9]*(?:_[a-z0-9]+)+$')
FUNCTION_NAME = re.compile(r'^[a-z][a-z0-9-]*(?:/[a-z0-9/-]+)?$')
BUCKET_NAME = re.compile(r'^[a-z][a-z0-9-]*$')


# --- reading C++ text ----------------------------------------------------------

def strip_comments(text):
    """The text with comments blanked (newlines kept), strings left as they are."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '/' and i + 1 < n and text[i + 1] == '/':
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif c == '/' and i + 1 < n and text[i + 1] == '*':
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(''.join(ch if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif c == '"' or (c == "'" and not (i > 0 and (text[i - 1].isalnum()))):
            j = skip_quoted(text, i)
            out.append(text[i:j])
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(')' + m.group(1) + '"', i)
                j = n if end < 0 else end + len(m.group(1)) + 2
                out.append(text[i:j])
                i = j
            else:
                out.append(c)
                i += 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def skip_quoted(text, i):
    quote = text[i]
    j = i + 1
    while j < len(text):
        if text[j] == '\\':
            j += 2
            continue
        if text[j] == quote or text[j] == '\n':
            return j + 1
        j += 1
    return j


def matching(text, i):
    """The index just past the bracket that closes the one at text[i]."""
    pairs = {'(': ')', '{': '}', '[': ']'}
    stack = [pairs[text[i]]]
    j = i + 1
    while j < len(text) and stack:
        c = text[j]
        if c == '"' or c == "'":
            j = skip_quoted(text, j)
            continue
        if c in pairs:
            stack.append(pairs[c])
        elif c in ')}]':
            if c != stack[-1]:
                return j + 1  # unbalanced: stop here
            stack.pop()
        j += 1
    return j


def split_top(text, sep=','):
    """`text` split at `sep` outside brackets and strings."""
    parts, depth, start, j = [], 0, 0, 0
    while j < len(text):
        c = text[j]
        if c == '"' or (c == "'" and not (j > 0 and text[j - 1].isalnum())):
            j = skip_quoted(text, j)
            continue
        if c in '({[':
            depth += 1
        elif c in ')}]':
            depth -= 1
        elif c == sep and depth == 0:
            parts.append(text[start:j])
            start = j + 1
        j += 1
    parts.append(text[start:])
    return [p.strip() for p in parts]


def call_args(text, open_paren):
    """The arguments of the call whose "(" is at open_paren, and the index past ")"."""
    end = matching(text, open_paren)
    inner = text[open_paren + 1:end - 1]
    return (split_top(inner) if inner.strip() else []), end


QUOTED = r'u?8?"(?:[^"\\]|\\.)*"(?:_s|_L1|_ba)?'
LITERAL = re.compile(
    r'^(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QStringView|QString(?:::fromLatin1|::fromUtf8)?|'
    r'QByteArrayLiteral|QByteArray)\s*\(\s*)?((?:' + QUOTED + r'\s*)+)\)?$', re.S)
STRING = re.compile(r'u?8?"((?:[^"\\]|\\.)*)"')


def literal_of(expr):
    """The text of a string-literal expression (adjacent literals joined), or None."""
    expr = expr.strip()
    m = LITERAL.match(expr)
    if not m:
        return None
    if expr.endswith(')') and '(' not in expr[:expr.find('"')]:
        return None  # a closing bracket that opens nowhere
    return ''.join(STRING.findall(m.group(1)))


def strings_in(expr):
    return [m.group(1) for m in STRING.finditer(expr)]


def unwrap_move(expr):
    """The expression inside std::move() or a conversion of a named text."""
    expr = expr.strip()
    m = re.match(r'^(?:std::move|QString::fromLatin1|QString::fromUtf8|QLatin1String|QLatin1StringView)\((\s*' + IDENT +
                 r'\s*|.*)\)$', expr, re.S)
    if m and (m.group(0).startswith('std::move') or re.match('^\\s*' + IDENT + '\\s*$', m.group(1))):
        return m.group(1).strip()
    return expr


class Source:
    def __init__(self, rel, text):
        self.rel = rel
        self.raw = text
        self.text = strip_comments(text)
        self.constants = {}
        for m in re.finditer(
                r'(?:^|[;{}\s])(?:static\s+|inline\s+|constexpr\s+|const\s+)+(?:QString|QLatin1String|QLatin1StringView|'
                r'QStringView|char|auto|QByteArray|const\s+char\s*\*)\s*(?:const\s*)?(?:\*\s*)?(' + IDENT +
                r')(?:\[\])?\s*(=\s*|\{\s*|\(\s*)', self.text):
            start = m.end()
            opener = m.group(2).strip()
            end = matching(self.text, m.end(2) - 1) - 1 if opener in ('{', '(') else self.text.find(';', start)
            if end < 0:
                continue
            value = literal_of(self.text[start:end])
            if value is not None:
                self.constants.setdefault(m.group(1), value)
        # Functions that return one text: `QString bucketName() { return QStringLiteral("x"); }`
        self.returns = {}
        for m in re.finditer(r'\b(' + IDENT + r')\s*\(\s*\)\s*(?:const\s*)?\{((?:[^{}]|\{[^{}]*\})*?)\breturn\s+([^;]+);\s*\}',
                             self.text):
            value = literal_of(m.group(3))
            name = m.group(3).strip()
            if value is None and re.match('^' + IDENT + '$', name):
                own = re.search(r'\b' + re.escape(name) + r'\s*=\s*([^;]+);', m.group(2))
                value = literal_of(own.group(1)) if own else None
                if value is None:
                    # a constant of the file, looked up when used
                    self.returns.setdefault(m.group(1), ('name', name))
                    continue
            if value is not None:
                self.returns.setdefault(m.group(1), value)

    def line(self, pos):
        return self.text.count('\n', 0, pos) + 1


class Contract:
    """What the app asks for: name -> first place (file:line)."""

    def __init__(self):
        self.procedures = {}
        self.tables = {}        # table -> place
        self.columns = {}       # (table, column) -> place
        self.embeds = {}        # (table, relation) -> place
        self.writes = {}        # (table, 'insert' | 'upsert' | 'update' | 'delete') -> place
        self.buckets = {}
        self.functions = {}
        self.unread = []        # places whose name or body could not be read statically
        self.stale = []         # entries of the explicit lists that the code no longer bears out

    @staticmethod
    def add(into, key, place):
        into.setdefault(key, place)


class Scanner:
    def __init__(self, root, sources):
        self.root = root
        self.sources = sources
        self.contract = Contract()
        self.global_constants = {}
        for s in sources:
            for name, value in s.constants.items():
                self.global_constants.setdefault(name, set()).add(value)
        self.global_returns = {}
        for s in sources:
            for name, value in s.returns.items():
                self.global_returns.setdefault(name, set()).add(value)

    def place(self, src, pos):
        return '%s:%d' % (src.rel, src.line(pos))

    def sibling(self, src):
        stem = src.rel.rsplit('.', 1)[0]
        return [s for s in self.sources if s.rel != src.rel and s.rel.rsplit('.', 1)[0] == stem]

    def resolve(self, src, expr, pos=None):
        """The texts an expression may name: a literal, a constant or a one-text function; [] when unknown."""
        expr = unwrap_move(expr)
        value = literal_of(expr)
        if value is not None:
            return [value]
        m = re.match(r'^(?:::)?(?:\w+::)*(' + IDENT + r')$', expr)
        if m:
            name = m.group(1)
            if pos is not None and self.enclosing_function_with_parameter(src, pos, name):
                return []
            for s in [src] + self.sibling(src):
                if name in s.constants:
                    return [s.constants[name]]
            # another file's constant: only the house's named constants ("kTeamAssetsBucket")
            values = self.global_constants.get(name, set()) if re.match(r'^k[A-Z]', name) else set()
            if len(values) == 1:
                return list(values)
            return []
        m = re.match(r'^(?:\w+::)*(' + IDENT + r')\s*\(\s*\)$', expr)
        if m:
            name = m.group(1)
            for s in [src] + self.sibling(src):
                if name in s.returns:
                    value = s.returns[name]
                    return self.resolve(s, value[1]) if isinstance(value, tuple) else [value]
            values = {v for v in self.global_returns.get(name, set()) if not isinstance(v, tuple)}
            if len(values) == 1:
                return list(values)
            return []
        # a join: QStringLiteral("id, ") + kColumns (a part read at run time stands apart)
        parts = split_top(expr, '+')
        if len(parts) > 1:
            texts = []
            for part in parts:
                values = self.resolve(src, part, pos)
                texts.append(values[0] if len(values) == 1 else ',')
            return [''.join(texts)] if any(t != ',' for t in texts) else []
        # a choice between literals: flag ? QStringLiteral("a") : QStringLiteral("b")
        if '?' in expr and ':' in expr:
            return strings_in(expr)
        return []

    # --- helpers that hand a name on ---------------------------------------------

    def forwarders(self, pattern):
        """Names of functions with a text parameter that they pass to a call matching `pattern`
        (a regex whose group 1 is the argument), closed under helpers of helpers."""
        names = set()
        sites = []
        for src in self.sources:
            for m in re.finditer(pattern, src.text):
                arg = re.sub(r'^std::move\(\s*', '', m.group(1).strip()).rstrip(')').strip()
                sites.append((src, m.start(), arg))
        while sites:
            found = set()
            for src, pos, arg in sites:
                if not re.match('^' + IDENT + '$', arg):
                    continue
                fn = self.enclosing_function_with_parameter(src, pos, arg)
                if fn and fn not in names and fn not in KEYWORDS:
                    found.add(fn)
            names |= found
            sites = []
            if not found:
                break
            # calls of the new helpers that pass their own parameter on
            call = re.compile(r'(?<![\w])(?:' + '|'.join(sorted(map(re.escape, found))) + r')\s*\(\s*(?:std::move\()?(' +
                              IDENT + r')\s*\)?\s*[,)]')
            for src in self.sources:
                for m in call.finditer(src.text):
                    sites.append((src, m.start(), m.group(1)))
        return names

    @staticmethod
    def enclosing_function_with_parameter(src, pos, param):
        """The name of the function around `pos` that takes `param` as a text parameter, or None."""
        head = src.text[max(0, pos - 4000):pos]
        best = None
        for m in re.finditer(r'\b(' + IDENT + r')\s*\(([^()]*\b(?:QString|QStringView|QLatin1String|char\s*\*|auto)'
                             r'\s*(?:const\s*)?[&*]{0,2}\s*' + re.escape(param) + r'\b[^()]*)\)', head):
            best = m.group(1)
        return best

    def named_calls(self, names):
        """(src, position, first argument, whole argument list) of every call of one of `names`."""
        if not names:
            return
        pattern = re.compile(r'(?<![\w])(' + '|'.join(sorted(map(re.escape, names))) + r')\s*\(')
        for src in self.sources:
            for m in pattern.finditer(src.text):
                before = src.text[max(0, m.start() - 40):m.start()]
                # a definition or declaration, not a call
                if re.search(r'(?:QCoro::Task<[^>]*>|QString|QJsonValue|QJsonObject|auto|void|bool|RestTable|'
                             r'StorageBucket|::)\s*$', before) and not re.search(r'(?:return|co_await|=|\()\s*$', before):
                    continue
                args, _ = call_args(src.text, m.end() - 1)
                if args:
                    yield src, m.start(), args[0], args

    # --- procedures -------------------------------------------------------------

    def scan_procedures(self):
        c = self.contract
        rpc = r'\.rpc(?:Bytes)?\s*\(\s*((?:std::move\()?[^,()]*(?:\([^()]*\))?[^,()]*)'
        helpers = self.forwarders(rpc)
        for src in self.sources:
            for m in re.finditer(r'\.rpc(?:Bytes)?\s*\(', src.text):
                args, _ = call_args(src.text, m.end() - 1)
                if not args:
                    continue
                names = self.resolve(src, args[0], m.start())
                for name in names:
                    if PROCEDURE_NAME.match(name) or SNAKE.match(name):
                        c.add(c.procedures, name, self.place(src, m.start()))
                if not names and not self.is_parameter(src, m.start(), args[0]):
                    c.unread.append('%s: procedure %s' % (self.place(src, m.start()), args[0]))
        for src, pos, first, _ in self.named_calls(helpers):
            for name in self.resolve(src, first, pos):
                if PROCEDURE_NAME.match(name):
                    c.add(c.procedures, name, self.place(src, pos))
        for src in self.sources:
            if src.rel in NOT_CALLS:
                continue
            for m in re.finditer(r'"(fn_[a-z0-9_]+)"', src.text):
                c.add(c.procedures, m.group(1), self.place(src, m.start()))

    def is_parameter(self, src, pos, expr):
        expr = unwrap_move(expr)
        if not re.match('^' + IDENT + '(?:\\.' + IDENT + ')?$', expr):
            return False
        return bool(self.enclosing_function_with_parameter(src, pos, expr.split('.')[0])) or '.' in expr

    # --- tables ------------------------------------------------------------------

    REST_FROM = re.compile(r'(?<!storage\(\))\s*\.\s*from\s*\(')

    def scan_tables(self):
        c = self.contract
        helpers = self.forwarders(r'(?<!storage\(\))\.from\s*\(\s*((?:std::move\()?' + IDENT + r'\)?)\s*\)')
        for src in self.sources:
            for m in re.finditer(r'\.\s*from\s*\(', src.text):
                receiver = src.text[max(0, m.start() - 60):m.start()].rstrip()
                if re.search(r'storage\(\)\s*$', receiver):
                    continue
                if not re.search(r'(?:client\(\)|client|rest\(\)|rest|rest_|client_|db|supabase\(\)|\)|'
                                 r'SupabaseService::client\(\))\s*$', receiver):
                    continue
                args, end = call_args(src.text, m.end() - 1)
                if len(args) != 1:
                    continue
                names = self.resolve(src, args[0], m.start())
                if not names:
                    if not self.is_parameter(src, m.start(), args[0]):
                        c.unread.append('%s: table %s' % (self.place(src, m.start()), args[0]))
                    continue
                for table in names:
                    if not SNAKE.match(table):
                        continue
                    c.add(c.tables, table, self.place(src, m.start()))
                    self.read_chain(src, m.start(), end, table)
        flows = self.table_flows()
        for src, pos, first, args in self.named_calls(helpers):
            flow = flows.get(src.text[pos:src.text.index('(', pos)].strip(), {})
            at = flow.get('table', 0)
            names = self.resolve(src, args[at], pos) if at < len(args) else []
            open_paren = src.text.index('(', pos)
            end = matching(src.text, open_paren)
            for table in names:
                if not SNAKE.match(table):
                    continue
                c.add(c.tables, table, self.place(src, pos))
                self.read_chain(src, pos, end, table)
                # what the helper's other parameters become in its query
                for i in flow.get('select', []):
                    for text in self.resolve(src, args[i], pos) if i < len(args) else []:
                        self.read_select(table, text, self.place(src, pos))
                for i in flow.get('filters', []):
                    for column in self.resolve(src, args[i], pos) if i < len(args) else []:
                        self.add_column(table, column, self.place(src, pos))

    def table_flows(self):
        """For each function that passes a parameter to .from(): which of its parameters is the
        table, and which become its select list and its filters' columns."""
        flows = {}
        for src in self.sources:
            for m in re.finditer(r'(?<!storage\(\))\.\s*from\s*\(\s*(' + IDENT + r')\s*\)', src.text):
                head = src.text[max(0, m.start() - 4000):m.start()]
                sig = None
                for f in re.finditer(r'\b(' + IDENT + r')\s*\(([^()]*\bQString\s*(?:const\s*)?&?\s*' +
                                     re.escape(m.group(1)) + r'\b[^()]*)\)', head):
                    sig = f
                if not sig or sig.group(1) in KEYWORDS:
                    continue
                params = [re.findall(IDENT, p)[-1] if re.findall(IDENT, p) else '' for p in split_top(sig.group(2))]
                flow = {'table': params.index(m.group(1)) if m.group(1) in params else 0, 'select': [], 'filters': []}
                chain = src.text[m.end():self.chain_end(src.text, m.end())]
                for call in re.finditer(r'\.\s*(' + IDENT + r')\s*\(\s*(' + IDENT + r')\s*[,)]', chain):
                    if call.group(2) not in params:
                        continue
                    index = params.index(call.group(2))
                    if call.group(1) == 'select':
                        flow['select'].append(index)
                    elif call.group(1) in FILTER_METHODS:
                        flow['filters'].append(index)
                flows.setdefault(sig.group(1), flow)
        return flows

    def chain_end(self, text, start):
        """Where the expression that continues at `start` ends: a ";" or "," at its own depth, or
        the bracket that closes around it."""
        depth, j = 0, start
        while j < len(text):
            ch = text[j]
            # a character literal, its prefix (u'%') included
            if ch == '"' or (ch == "'" and (not text[j - 1].isalnum() or
                                            (text[j - 1] in 'uUL' and not text[j - 2].isalnum()))):
                j = skip_quoted(text, j)
                continue
            if ch in '({[':
                depth += 1
            elif ch in ')}]':
                if depth == 0:
                    return j
                depth -= 1
            elif ch in ';,' and depth == 0:
                return j
            j += 1
        return j

    def read_chain(self, src, start, after_from, table):
        end = self.chain_end(src.text, after_from)
        self.read_methods(src, start, src.text[after_from:end], after_from, table)
        # A query kept in a variable and built on in later statements.
        head = src.text[max(0, start - 200):start]
        m = re.search(r'(?:auto|RestQuery|backend::RestQuery|backend::RestTable|RestTable|const auto)\s*&?\s*(' + IDENT +
                      r')\s*=\s*[^;=]*$', head)
        if not m:
            m = re.search(r'(?:^|[;{}\s])(' + IDENT + r')\s*=\s*[^;=]*$', head)
        if not m:
            return
        var = m.group(1)
        block_end = self.block_end(src.text, end)
        for n in re.finditer(r'\b' + re.escape(var) + r'\s*(?:\.|=\s*(?:std::move\(\s*)?' + re.escape(var) + r'\b\s*\)?\s*\.)',
                             src.text[end:block_end]):
            at = end + n.end() - 1
            stop = self.chain_end(src.text, at)
            self.read_methods(src, end + n.start(), src.text[at:stop], at, table)

    @staticmethod
    def block_end(text, pos):
        depth, j = 0, pos
        while j < len(text):
            ch = text[j]
            if ch == '"':
                j = skip_quoted(text, j)
                continue
            if ch == '{':
                depth += 1
            elif ch == '}':
                if depth == 0:
                    return j
                depth -= 1
            j += 1
        return j

    def read_methods(self, src, site, chain, offset, table):
        c = self.contract
        place = self.place(src, site)
        for m in re.finditer(r'\.\s*(' + IDENT + r')\s*\(', chain):
            # only methods at the chain's own level
            if self.depth_at(chain, m.start()) != 0:
                continue
            method = m.group(1)
            args, _ = call_args(chain, m.end() - 1)
            if method == 'select' and args:
                for text in self.resolve(src, args[0]):
                    self.read_select(table, text, place)
            elif method in FILTER_METHODS and args:
                for column in self.resolve(src, args[0]):
                    self.add_column(table, column, place)
            elif method in ('or_', 'filter', 'not_') and args:
                for f in re.finditer(r'RestFilter::\w+\s*\(\s*([^,()]+(?:\([^()]*\))?)', chain[m.end():m.end() + 2000]):
                    for column in self.resolve(src, f.group(1)):
                        self.add_column(table, column, place)
            if method in WRITE_METHODS:
                c.add(c.writes, (table, WRITE_METHODS[method]), place)
            if method in BODY_METHODS and args:
                self.read_body(src, offset + m.start(), args[0], table, place)
                if method == 'upsert' and len(args) > 1:
                    conflict = re.search(r'onConflict\s*=\s*([^,}]+)', args[1])
                    if conflict:
                        for text in self.resolve(src, conflict.group(1)):
                            for column in text.split(','):
                                self.add_column(table, column.strip(), place)

    @staticmethod
    def depth_at(text, pos):
        depth, j = 0, 0
        while j < pos:
            ch = text[j]
            if ch == '"':
                j = skip_quoted(text, j)
                continue
            if ch in '({[':
                depth += 1
            elif ch in ')}]':
                depth -= 1
            j += 1
        return depth

    def add_column(self, table, column, place):
        column = column.strip().strip('"')
        if not column or column == '*':
            return
        column = re.split(r'->>?', column)[0]
        column = column.split('::')[0]
        if '.' in column:
            relation, column = column.rsplit('.', 1)
            relation = relation.split('.')[-1]
            self.contract.add(self.contract.embeds, (table, relation), place)
            return
        if SNAKE.match(column) or re.match(r'^[a-z_][a-z0-9_]*$', column):
            self.contract.add(self.contract.columns, (table, column), place)

    def read_select(self, table, text, place):
        text = re.sub(r'\s+', '', text)
        for item in split_top(text):
            if not item or item == '*':
                continue
            item = item.lstrip('.')  # a spread: ...rel(cols)
            m = re.match(r'^(?:(' + IDENT + r'):)?(' + IDENT + r')((?:![\w]+)*)\((.*)\)$', item, re.S)
            if m:
                relation = m.group(2)
                hints = [h for h in m.group(3).split('!') if h and h != 'inner' and h != 'left']
                self.contract.add(self.contract.embeds, (table, relation), place)
                target = relation
                if relation not in self.contract.tables and hints and SNAKE.match(relation) is None:
                    target = hints[0]
                self.contract.add(self.contract.tables, target, place)
                inner = m.group(4)
                if inner != 'count':
                    self.read_select(target, inner, place)
                continue
            column = item.split(':', 1)[1] if re.match(r'^' + IDENT + r':', item) else item
            self.add_column(table, column, place)

    def read_body(self, src, pos, expr, table, place):
        keys = self.expression_keys(src, pos, unwrap_move(expr))
        if keys is None:
            known = KNOWN_BODIES.get((src.rel, unwrap_move(expr)))
            if known is None:
                self.contract.unread.append('%s: the body %s of %s' % (place, unwrap_move(expr), table))
                return
            keys = known
        for key in keys:
            self.add_column(table, key, place)

    def expression_keys(self, src, pos, expr, scope=None, depth=0):
        """The keys of a JSON object expression: written out, a variable of the function around `pos`
        (or of `scope`), or the answer of a function of this file that builds it; None when unknown."""
        if depth > 3:
            return None
        keys = self.object_keys(expr)
        if keys is not None:
            return keys
        if re.match('^' + IDENT + '$', expr):
            if scope is None:
                start = src.text.rfind('\n}', 0, pos)
                scope = src.text[0 if start < 0 else start:pos]
            return self.variable_keys(src, scope, expr, depth)
        m = re.match(r'^(?:' + IDENT + r'(?:\.|->))?(' + IDENT + r')\s*\((.*)\)$', expr, re.S)
        if m:
            return self.function_keys(src, m.group(1), depth)
        return None

    def function_keys(self, src, name, depth):
        local = [src] + self.sibling(src)
        for files in (local, [s for s in self.sources if s not in local]):
            keys = self.function_keys_in(files, name, depth)
            if keys is not None:
                return keys
        return None

    def function_keys_in(self, files, name, depth):
        for s in files:
            for m in re.finditer(r'\bQJsonObject\s+(?:\w+::)*' + re.escape(name) + r'\s*\(', s.text):
                close = matching(s.text, m.end() - 1)
                brace = re.match(r'\s*(?:const\s*)?\{', s.text[close:])
                if not brace:
                    continue
                open_brace = close + brace.end() - 1
                body = s.text[open_brace:matching(s.text, open_brace)]
                keys = None
                for r in re.finditer(r'\breturn\s+([^;]+);', body):
                    if self.depth_at(body, r.start()) != 1:
                        continue  # a lambda's
                    found = self.expression_keys(s, 0, r.group(1).strip(), body[:r.start()], depth + 1)
                    if found is None:
                        return None
                    keys = (keys or []) + found
                return keys
        return None

    def object_keys(self, expr):
        """Top-level keys of `QJsonObject{{"k", v}, ...}` (or an array of such), or None."""
        m = re.match(r'^(?:QJsonObject|QJsonArray)?\s*(\{.*\})$', expr, re.S)
        if not m:
            return None
        body = m.group(1)[1:-1]
        keys = []
        for entry in split_top(body):
            if entry.startswith('{'):
                inner = split_top(entry[1:entry.rfind('}')])
                key = literal_of(inner[0]) if inner else None
                if key is None:
                    sub = self.object_keys(entry)
                    if sub is None:
                        return None
                    keys.extend(sub)
                else:
                    keys.append(key)
            elif entry.startswith('QJsonObject'):
                sub = self.object_keys(entry)
                if sub is None:
                    return None
                keys.extend(sub)
        return keys

    def variable_keys(self, src, scope, var, depth=0):
        """Keys a variable of `scope` was given: its initialiser and .insert()/[] writes."""
        keys = None
        for m in re.finditer(r'\b(?:QJsonObject|auto|const\s+QJsonObject|const\s+auto|QVariantMap)\s+' + re.escape(var) +
                             r'\s*(=\s*|)(?=[{\w])', scope):
            init = scope[m.end():]
            if init.startswith('QJsonObject'):
                init = init[len('QJsonObject'):].lstrip()
            if init.startswith('{'):
                sub = self.object_keys(init[:matching(init, 0)])
            elif m.group(1):
                sub = self.expression_keys(src, 0, init[:init.find(';')].strip(), scope[:m.start()], depth + 1)
            else:
                continue
            if sub is not None:
                keys = (keys or []) + sub
        for m in re.finditer(r'\b' + re.escape(var) + r'\s*(?:\.insert\s*\(|\[)\s*([^,\]]+)', scope):
            values = self.resolve(src, m.group(1))
            if values:
                keys = (keys or []) + values
        if keys is None and re.search(r'\b(?:QJsonObject|auto)\s+' + re.escape(var) + r'\s*;', scope):
            keys = []
        return keys

    # --- storage and functions -----------------------------------------------------

    def scan_storage(self):
        c = self.contract
        for src in self.sources:
            for m in re.finditer(r'storage\(\)\s*\.\s*from\s*\(', src.text):
                args, _ = call_args(src.text, m.end() - 1)
                if not args:
                    continue
                names = self.resolve(src, args[0], m.start())
                if not names and not self.is_parameter(src, m.start(), args[0]):
                    c.unread.append('%s: bucket %s' % (self.place(src, m.start()), args[0]))
                for name in names:
                    if BUCKET_NAME.match(name):
                        c.add(c.buckets, name, self.place(src, m.start()))
            for m in re.finditer(r'"[^"]*/storage/v1/object/(?:public|sign|authenticated)/([a-z][a-z0-9-]*)/', src.text):
                c.add(c.buckets, m.group(1), self.place(src, m.start()))
        for src, pos, first, _ in self.named_calls(
                self.forwarders(r'storage\(\)\s*\.\s*from\s*\(\s*((?:std::move\()?' + IDENT + r'\)?)\s*\)')):
            for name in self.resolve(src, first, pos):
                if BUCKET_NAME.match(name):
                    c.add(c.buckets, name, self.place(src, pos))

    def scan_functions(self):
        c = self.contract
        invoke = r'functions\(\)\s*\.\s*invoke\s*\(\s*((?:std::move\()?' + IDENT + r'\)?)\s*[,)]'
        for src in self.sources:
            for m in re.finditer(r'functions\(\)\s*\.\s*invoke\s*\(', src.text):
                args, _ = call_args(src.text, m.end() - 1)
                if not args:
                    continue
                names = self.resolve(src, args[0], m.start())
                if not names and not self.is_parameter(src, m.start(), args[0]):
                    c.unread.append('%s: function %s' % (self.place(src, m.start()), args[0]))
                for name in names:
                    if FUNCTION_NAME.match(name):
                        c.add(c.functions, name.split('/')[0], self.place(src, m.start()))
            for m in re.finditer(r'"[^"]*/functions/v1/([a-z][a-z0-9-]*)', src.text):
                c.add(c.functions, m.group(1), self.place(src, m.start()))
        for src, pos, first, _ in self.named_calls(self.forwarders(invoke)):
            for name in self.resolve(src, first, pos):
                if FUNCTION_NAME.match(name):
                    c.add(c.functions, name.split('/')[0], self.place(src, pos))

    def scan_known_queries(self):
        c = self.contract
        by_file = {src.rel: src for src in self.sources}
        for rel, tables in KNOWN_QUERIES.items():
            src = by_file.get(rel)
            for table, columns in tables.items():
                found = re.search(r'"' + re.escape(table) + r'"', src.text) if src else None
                if not found:
                    # a table named by a constant of another file counts where that file names it
                    constants = [k for k, v in (src.constants.items() if src else []) if v == table]
                    if not src or (not constants and not any(
                            re.search(r'"' + re.escape(table) + r'"', s.text) for s in self.sibling(src))):
                        c.stale.append('%s: KNOWN_QUERIES lists "%s", which the file no longer names' % (rel, table))
                        continue
                place = '%s:%d' % (rel, src.line(found.start()) if found else 1)
                c.add(c.tables, table, place)
                for column in columns:
                    self.add_column(table, column, place)

    def scan_known_writes(self):
        c = self.contract
        by_file = {src.rel: src for src in self.sources}
        for rel, tables in KNOWN_WRITES.items():
            src = by_file.get(rel)
            for table, methods in tables.items():
                found = re.search(r'"' + re.escape(table) + r'"', src.text) if src else None
                if not found:
                    c.stale.append('%s: KNOWN_WRITES lists "%s", which the file no longer names' % (rel, table))
                    continue
                for method in methods:
                    call = re.search(r'\.\s*' + method + r'\s*\(', src.text)
                    if not call:
                        c.stale.append('%s: KNOWN_WRITES lists a %s, which the file no longer makes' % (rel, method))
                        continue
                    place = '%s:%d' % (rel, src.line(call.start()))
                    c.add(c.tables, table, place)
                    c.add(c.writes, (table, WRITE_METHODS[method]), place)

    def scan(self):
        self.scan_known_queries()
        self.scan_known_writes()
        self.scan_procedures()
        self.scan_tables()
        self.scan_storage()
        self.scan_functions()
        return self.contract


def read_sources(root):
    sources = []
    app = root / 'app'
    for path in sorted(app.rglob('*')):
        if path.suffix not in ('.cpp', '.h') or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        if '/generated/' in rel:
            continue
        sources.append(Source(rel, path.read_text(encoding='utf-8', errors='replace')))
    return sources


def missing(contract, served):
    """The lines of everything asked for and not served."""
    procedures = set(served.get('procedures', []))
    tables = served.get('tables', {})
    buckets = set(served.get('buckets', []))
    functions = set(served.get('functions', []))
    faults = []
    for name, place in sorted(contract.procedures.items(), key=lambda kv: kv[1]):
        if name not in procedures:
            faults.append('%s: procedure "%s" is not served by the local backend' % (place, name))
    for name, place in sorted(contract.tables.items(), key=lambda kv: kv[1]):
        if name not in tables:
            faults.append('%s: table "%s" is not served by the local backend' % (place, name))
    for (table, column), place in sorted(contract.columns.items(), key=lambda kv: kv[1]):
        if table in tables and column not in tables[table].get('columns', []):
            faults.append('%s: column "%s.%s" is not served by the local backend' % (place, table, column))
    for (table, relation), place in sorted(contract.embeds.items(), key=lambda kv: kv[1]):
        if table in tables and relation not in tables[table].get('embeds', []):
            faults.append('%s: "%s" embedded in "%s" is not served by the local backend' % (place, relation, table))
    for (table, method), place in sorted(contract.writes.items(), key=lambda kv: kv[1]):
        if table not in tables or 'writes' not in tables[table]:
            continue
        granted = set(tables[table]['writes'])
        # an upsert inserts, and updates the row it meets
        needed = {'insert', 'update'} if method == 'upsert' else {method}
        for write in sorted(needed - granted):
            faults.append('%s: the local backend takes no client %s of "%s" (the app\'s %s)' % (
                place, write, table, method))
    for name, place in sorted(contract.buckets.items(), key=lambda kv: kv[1]):
        if name not in buckets:
            faults.append('%s: storage bucket "%s" is not served by the local backend' % (place, name))
    for name, place in sorted(contract.functions.items(), key=lambda kv: kv[1]):
        if name not in functions:
            faults.append('%s: edge function "%s" is not served by the local backend' % (place, name))
    # A fixed answer of the seed in place of a procedure of the local backend
    # answers anyone with what it was seeded with and makes no change.
    for name in sorted(served.get('shadowed', [])):
        place = contract.procedures.get(name, 'seed')
        faults.append('%s: procedure "%s" is answered by a fixed answer of the seed in place of the local '
                      'backend\'s own procedure (its checks and its change)' % (place, name))
    return faults


def served_by_server(binary, seed):
    done = subprocess.run([binary, '--seed', seed, '--list-served'], capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        raise SystemExit('%s --list-served failed (%d): %s' % (binary, done.returncode, done.stderr.strip()))
    start = done.stdout.find('{')
    return json.loads(done.stdout[start:])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('root')
    parser.add_argument('--server')
    parser.add_argument('--seed')
    parser.add_argument('--served')
    parser.add_argument('--report', action='store_true')
    args = parser.parse_args(argv)
    root = pathlib.Path(args.root)
    if args.served:
        served = json.loads(pathlib.Path(args.served).read_text())
    elif args.server and args.seed:
        served = served_by_server(args.server, args.seed)
    else:
        parser.error('give --served FILE or --server BIN --seed SEED')
    contract = Scanner(root, read_sources(root)).scan()
    if args.report:
        print('procedures %d, tables %d, columns %d, embeds %d, buckets %d, functions %d' % (
            len(contract.procedures), len(contract.tables), len(contract.columns), len(contract.embeds),
            len(contract.buckets), len(contract.functions)))
        for line in contract.unread:
            print('not read statically: ' + line)
        for (table, method), place in sorted(contract.writes.items()):
            print('writes: %s %s (%s)' % (method, table, place))
    faults = contract.stale + missing(contract, served)
    for line in faults:
        print(line)
    if faults:
        print('%d calls of the app the local backend does not serve' % len(faults))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
