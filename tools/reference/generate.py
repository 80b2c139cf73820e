#!/usr/bin/env python3
"""Writes docs/reference/: a page per member of nuvari1 and an index, from the type library
(`autocall --describe nuvari2.nuvari1`) and the descriptions in members.py, with each example
run through the built autocall for its exact response.

    tools/reference/generate.py --autocall build/dev/bin/autocall \\
        --library build/dev/lib/libnuvari.so            # write the pages
    ... --check                                         # fail when they differ from the files

Fails (exit 1) when a member or a parameter of the type library has no description, when a
description names a parameter the type library lacks, or, with --check, when a committed page
differs from what this writes or a page is missing or left over.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import members as table  # noqa: E402

PROG_ID = "nuvari2.nuvari1"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(ROOT, "docs", "reference")
KIND_NAMES = {"get": "property read", "put": "property assignment", "method": "method"}

CONVENTIONS = """\
## Conventions

- **Calling.** Every parameter is passed by reference to a variable of its declared type, inputs
  and outputs alike; the numeric methods give a double as the function result, the others an
  empty object. Through `autocall` every parameter becomes such a variable, set from `args` or
  empty (0, "", false) when not given, and the response's `args` holds every value after the
  call.
- **Day number.** Days from 1900 January 0.5 (Greenwich noon of 1899 December 31), the time of
  day as the fraction: day number = JD - 2415020. J2000.0 is 36525.0.
- **Dates and times.** Date texts are read by position: characters 1-2 and 4-5 and the last four
  (month, day, year; day and month swapped when `edate` is true), so "12/23/1997" and
  "12-23-1997" both work but one-digit fields ("1/5/1997") fail. Times are "HH:MM". Dates from
  1582 October 15 are Gregorian, earlier ones Julian; 1 BC is year -1.
- **Zones.** `Ptz` is the number of hours added to the local clock time to give Greenwich time:
  west of Greenwich positive (6 for US central standard time, -1 for central Europe). Daylight
  time is a flag (`PSTD`), never a change of `Ptz`: "S" means standard and anything else
  daylight in CalcHourAngle and RiseSet; "D" means daylight in CalcSun.
- **Longitudes and latitudes.** Latitudes in degrees, north positive. Longitudes in degrees, west
  positive when `PWE` is exactly "W" (east positive otherwise); RiseSet always takes west
  positive. CalcMoon and RiseSet overwrite their `Lng` variable (east positive degrees and east
  positive hours).
- **Flags.** Texts compared exactly and case-sensitively: "Y", "N", "W", "E", "S", "D". A
  boolean is true only as -1 (`true` in JSON).
- **Time scale.** The ephemerides take the Greenwich instant (UT) as the time of their theories
  (Terrestrial Time): no UT-to-TT correction is applied (see docs/accuracy.md).
- **Positions.** Geocentric, referred to the equinox of the date; "apparent" ones include
  nutation and aberration (the Moon's right ascension and declination omit the nutation in
  longitude).
- **Failures.** A failing call returns a failure code and the error information; `autocall`
  answers `"ok": false` with the code, a `kind` (`type_mismatch`, `overflow`,
  `file_not_found`, `end_of_file`, `invalid_call`, `dispatch`, `other`) and the description.
  Outputs written before a failure stay written. Every member can also be refused by the
  dispatcher (`dispatch`: a wrong count, an unknown name, a value that does not convert, such as
  a whole number beyond int16 for an int16 parameter).
"""


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=False, **kwargs)


def describe_and_answer(options, requests):
    """Registers the library in a private store, reads the type library, answers the requests."""
    folder = tempfile.mkdtemp(prefix="nuvari-reference-")
    try:
        os.chmod(folder, 0o700)
        env = dict(os.environ, COMPONENT_REGISTRY=os.path.join(folder, "registry"))
        registered = run([options.regcomponent, options.library], env=env)
        if registered.returncode != 0:
            sys.exit(f"generate.py: cannot register {options.library}: {registered.stderr}")
        described = run([options.autocall, "--describe", PROG_ID], env=env)
        if described.returncode != 0:
            sys.exit(f"generate.py: autocall --describe failed: {described.stderr}")
        lines = "".join(json.dumps(r, ensure_ascii=False) + "\n" for r in requests)
        answered = run([options.autocall, PROG_ID], env=env, input=lines)
        if answered.returncode != 0:
            sys.exit(f"generate.py: autocall failed: {answered.stderr}")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    entries = [json.loads(line) for line in described.stdout.splitlines() if line.strip()]
    responses = answered.stdout.splitlines()
    if len(responses) != len(requests):
        sys.exit("generate.py: autocall gave %d responses to %d requests"
                 % (len(responses), len(requests)))
    return entries, responses


def group_members(entries):
    """Members by name in table order; a property's get and put share a page."""
    grouped = {}
    for entry in entries:
        grouped.setdefault(entry["member"], []).append(entry)
    return grouped


def missing_descriptions(grouped):
    problems = []
    for name, kinds in grouped.items():
        described = table.MEMBERS.get(name)
        if described is None:
            problems.append(f"member {name} has no description")
            continue
        declared = [p["name"] for entry in kinds for p in entry["params"]]
        for param in declared:
            if param not in described["params"]:
                problems.append(f"parameter {name}.{param} has no description")
        for param in described["params"]:
            if param not in declared:
                problems.append(f"{name}.{param} is described but not in the type library")
    for name in table.MEMBERS:
        if name not in grouped:
            problems.append(f"{name} is described but not in the type library")
    return problems


def cell(text):
    return str(text).replace("|", "\\|")


def member_page(name, kinds, response):
    d = table.MEMBERS[name]
    out = [f"# {name}", "", d["summary"], ""]
    for entry in kinds:
        result = entry["result"]
        result_text = {"object": "an empty object", "empty": "none"}.get(result, f"a {result}")
        out.append(f"- {KIND_NAMES[entry['kind']].capitalize()}: dispatch identifier "
                   f"0x{entry['dispid']:08X}, function-table slot {entry['slot']}, result "
                   f"{result_text}.")
    out.append("")
    params = [p for entry in kinds for p in entry["params"]]
    out += ["## Parameters", ""]
    if params:
        out += ["| # | Name | Type | In/out | Unit | Frame, sign | Meaning |",
                "|---|---|---|---|---|---|---|"]
        for i, p in enumerate(params, 1):
            io, unit, frame, meaning = d["params"][p["name"]]
            ref = "" if p["by_ref"] else " (by value)"
            out.append(f"| {i} | `{p['name']}` | {p['type']}{ref} | {io} | {cell(unit)} | "
                       f"{cell(frame)} | {cell(meaning)} |")
    else:
        out.append("None.")
    out += ["", "## Outputs, in the order written", ""]
    if isinstance(d["outputs"], str):
        out.append(d["outputs"])
    else:
        out += [f"{i}. {o}" for i, o in enumerate(d["outputs"], 1)]
    out += ["", "## Failures", ""]
    if d["failures"]:
        out += [f"- `{kind}`: {text}." for kind, text in d["failures"]]
    else:
        out.append("None of its own (only the dispatcher's refusals).")
    if d["notes"]:
        out += ["", "## Notes", ""]
        out += [f"- {note}" for note in d["notes"]]
    request = json.dumps(d["example"], ensure_ascii=False)
    out += ["", "## Example", "", f"Request and response of `autocall {PROG_ID}`:", "",
            "```json", request, response, "```", ""]
    return "\n".join(out)


def index_page(grouped):
    out = ["# nuvari1: member reference", "",
           "One page per member of the class `nuvari1` (programmatic identifier "
           f"`{PROG_ID}`), in function-table order. Written by `tools/reference/generate.py` "
           "from the type library and the descriptions in `tools/reference/members.py`; the "
           "test `reference_pages` fails when they drift apart.", "",
           "| Member | Kind | What it does |", "|---|---|---|"]
    for name, kinds in grouped.items():
        kind = ", ".join(KIND_NAMES[e["kind"]] for e in kinds)
        first = table.MEMBERS[name]["summary"].split(". ")[0].rstrip(".") + "."
        out.append(f"| [{name}]({name}.md) | {kind} | {cell(first)} |")
    out += ["", CONVENTIONS]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--autocall", required=True)
    parser.add_argument("--library", required=True, help="the built libnuvari.so")
    parser.add_argument("--regcomponent", help="default: the regcomponent beside autocall")
    parser.add_argument("--out", default=DEFAULT_OUT)
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    options = parser.parse_args()
    options.regcomponent = options.regcomponent or os.path.join(
        os.path.dirname(os.path.abspath(options.autocall)), "regcomponent")

    names = list(table.MEMBERS)
    entries, responses = describe_and_answer(options, [table.MEMBERS[n]["example"] for n in names])
    grouped = group_members(entries)
    problems = missing_descriptions(grouped)
    if problems:
        for p in problems:
            print(f"generate.py: {p}", file=sys.stderr)
        return 1
    answer = dict(zip(names, responses))
    pages = {f"{name}.md": member_page(name, kinds, answer[name])
             for name, kinds in grouped.items()}
    pages["README.md"] = index_page(grouped)

    if not options.check:
        os.makedirs(options.out, exist_ok=True)
        for file_name, text in pages.items():
            with open(os.path.join(options.out, file_name), "w", encoding="utf-8") as f:
                f.write(text)
        print(f"generate.py: wrote {len(pages)} pages in {options.out}")
        return 0
    differing = []
    for file_name, text in pages.items():
        path = os.path.join(options.out, file_name)
        try:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    differing.append(f"{file_name} differs")
        except FileNotFoundError:
            differing.append(f"{file_name} is missing")
    present = set(os.listdir(options.out)) if os.path.isdir(options.out) else set()
    differing += [f"{f} is not written by the generator" for f in sorted(present - set(pages))]
    for d in differing:
        print(f"generate.py: {d}", file=sys.stderr)
    if differing:
        print("generate.py: write the pages again with tools/reference/generate.py "
              "--autocall ... --library ...", file=sys.stderr)
        return 1
    print(f"generate.py: {len(pages)} pages as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
