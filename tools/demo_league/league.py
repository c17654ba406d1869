"""The demo league, told once: what every page of the demo reads.

generate.py fills the templates with facts(); a fact two pages show is computed
here and only here. Times are texts the local backend resolves at load (see
tests/support/fake_backend/fake_seed.cpp): "@now+45m" a moment from now,
"@today-20d" a day (midnight UTC) from today.
"""


def facts():
    return {}
