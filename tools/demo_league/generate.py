#!/usr/bin/env python3
"""Writes the demo league's seed from one description of the league.

    generate.py            writes tests/support/fake_backend_server/demo_league.json
                           and demo_league.d/*.json
    generate.py --check    writes nothing; fails, naming the files, when the
                           committed seed is not what the description makes

Either way it first checks that the rows which must agree do (agreement.py:
a team's season points and its riders' results, a stage's times wherever
they are repeated) and fails, naming them, when two do not.

The facts every page shows (the season and its stages, money, contracts,
line-ups, riders' states) are computed once in league.py. The bulk of each file
(profile arrays, briefing prose, ids) is a template under templates/ that names
those facts: a text that is exactly "{{name}}" becomes the fact itself (a number,
a row, a list), a text with "{{name}}" or "{{name:,}}" inside gets the fact
written into it (with Python's format spec after the colon). A list element
"{{...name}}" is replaced by the fact's elements. A name that league.py does not
define is an error, so a template cannot quietly lose a fact.
"""
import difflib
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TEMPLATES = os.path.join(HERE, 'templates')
OUTPUT = os.path.join(ROOT, 'tests', 'support', 'fake_backend_server')

sys.path.insert(0, HERE)
import league  # noqa: E402
import agreement  # noqa: E402

WHOLE = re.compile(r'^\{\{([A-Za-z0-9_.-]+)\}\}$')
SPREAD = re.compile(r'^\{\{\.\.\.([A-Za-z0-9_.-]+)\}\}$')
INSIDE = re.compile(r'\{\{([A-Za-z0-9_.-]+)(?::([^}]*))?\}\}')


class UnknownFact(Exception):
    pass


def lookup(facts, name, where):
    if name not in facts:
        raise UnknownFact('%s: no fact "%s" in league.py' % (where, name))
    return facts[name]


def fill(value, facts, where):
    if isinstance(value, str):
        m = WHOLE.match(value)
        if m:
            return json.loads(json.dumps(lookup(facts, m.group(1), where)))
        return INSIDE.sub(lambda t: format(lookup(facts, t.group(1), where), t.group(2) or ''), value)
    if isinstance(value, list):
        out = []
        for v in value:
            m = SPREAD.match(v) if isinstance(v, str) else None
            if m:
                out.extend(json.loads(json.dumps(lookup(facts, m.group(1), where))))
            else:
                out.append(fill(v, facts, where))
        return out
    if isinstance(value, dict):
        return {k: fill(v, facts, where) for k, v in value.items()}
    return value


def seed_files():
    """The seed's files by their path under the output folder."""
    names = ['demo_league.json']
    folder = os.path.join(TEMPLATES, 'demo_league.d')
    names += ['demo_league.d/' + n for n in sorted(os.listdir(folder)) if n.endswith('.json')]
    return names


def render(name, facts):
    with open(os.path.join(TEMPLATES, name), encoding='utf-8') as f:
        template = json.load(f)
    text = json.dumps(fill(template, facts, name), indent=1, ensure_ascii=False) + '\n'
    left = re.search(r'\{\{[^}]*\}\}', text)
    if left:
        raise UnknownFact('%s: "%s" is not a fact name' % (name, left.group(0)))
    return text


def main(argv):
    check = '--check' in argv
    facts = league.facts()
    wanted = {name: render(name, facts) for name in seed_files()}
    disagree = agreement.disagreements({name: json.loads(text) for name, text in wanted.items()})
    if disagree:
        sys.stdout.write('\n'.join(disagree) + '\n')
        print('The demo league\'s rows disagree (%d above): a figure two pages show must come from one fact in '
              'tools/demo_league/league.py.' % len(disagree))
        return 1
    extra = sorted('demo_league.d/' + n for n in os.listdir(os.path.join(OUTPUT, 'demo_league.d'))
                   if n.endswith('.json') and 'demo_league.d/' + n not in wanted)
    if not check:
        for name, text in wanted.items():
            with open(os.path.join(OUTPUT, name), 'w', encoding='utf-8', newline='\n') as f:
                f.write(text)
        for name in extra:
            os.remove(os.path.join(OUTPUT, name))
        return 0
    stale = []
    for name, text in wanted.items():
        path = os.path.join(OUTPUT, name)
        have = open(path, encoding='utf-8', newline='').read() if os.path.exists(path) else ''
        if have != text:
            stale.append(name)
            diff = difflib.unified_diff(have.splitlines(), text.splitlines(), 'committed/' + name,
                                        'generated/' + name, lineterm='', n=1)
            sys.stdout.write('\n'.join(list(diff)[:40]) + '\n')
    stale += extra
    if stale:
        print('The demo league seed is not what tools/demo_league/league.py makes: %s. Edit the '
              'description or the templates and run tools/demo_league/generate.py.' % ', '.join(stale))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
