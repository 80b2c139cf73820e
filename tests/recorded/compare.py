#!/usr/bin/env python3
"""Recorded responses: runs the requests of generate.py through a built autocall and compares
every response with the recording in recording/ (or, with --record, writes the recording).

    tests/recorded/compare.py --autocall build/dev/bin/autocall \\
        --library build/dev/lib/libnuvari.so [--regcomponent PATH] [--jobs N] [--record]

Builds nothing: it registers the given libnuvari.so (with the regcomponent beside autocall
unless told otherwise) in a private registration store named by COMPONENT_REGISTRY, then pipes
each member's requests through one autocall process. The recording keeps, per member and per
block of 100 requests, a short digest of the requests (so that a change of the generator is told
apart from a change of the results) and a SHA-256 of the responses, and the first 200 responses
in full, so that a mismatch names the member and the block and, in the first blocks, shows the
request and the fields that differ. A smaller --count (the sanitizer build's) compares the first
blocks only.
The library's folder is written as <libdir> in the responses, so the recording does not depend
on where the build tree is. Exits 0 when all match, 1 on a mismatch, 2 when it cannot run.
"""

import argparse
import concurrent.futures
import difflib
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate as generator  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
BLOCK = 100  # responses per digest
HEAD = 200  # responses kept in full
REQUEST_DIGITS = 16  # of a block's request digest: enough to tell a changed generator
PROG_ID = "nuvari2.nuvari1"


def digest(lines):
    h = hashlib.sha256()
    for line in lines:
        h.update(line.encode("utf-8", "surrogatepass"))
        h.update(b"\n")
    return h.hexdigest()


def request_digest(lines):
    return digest(lines)[:REQUEST_DIGITS]


def run_member(member, options, environment):
    """Generates the member's requests and runs them; gives (requests, responses, problem)."""
    lines = generator.requests(member, options.count, options.seed)
    with tempfile.TemporaryFile() as stdin:
        stdin.write(("\n".join(lines) + "\n").encode("utf-8"))
        stdin.seek(0)
        run = subprocess.run([options.autocall, PROG_ID], stdin=stdin, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=environment, check=False)
    out = run.stdout.decode("utf-8", "surrogateescape")
    responses = out.split("\n")
    if responses and responses[-1] == "":
        responses.pop()
    libdir = os.path.dirname(os.path.realpath(options.library))
    responses = [r.replace(libdir, "<libdir>") for r in responses]
    problem = ""
    if run.returncode != 0 or len(responses) != len(lines):
        at = min(len(responses), len(lines) - 1)
        problem = (f"autocall exited with {run.returncode} after {len(responses)} of {len(lines)}"
                   f" responses; request {at}: {lines[at][:300]}\n"
                   f"{run.stderr.decode('utf-8', 'replace')[-2000:]}")
    return lines, responses, problem


def recording_paths(member):
    folder = os.path.join(HERE, "recording")
    return os.path.join(folder, member + ".sha256"), os.path.join(folder, member + ".head.jsonl")


def write_recording(member, lines, responses):
    sums, head = recording_paths(member)
    os.makedirs(os.path.dirname(sums), exist_ok=True)
    with open(sums, "w", encoding="utf-8", newline="\n") as out:
        out.write(f"# block, digest of its {BLOCK} requests, SHA-256 of their responses\n")
        for start in range(0, len(responses), BLOCK):
            out.write(f"block {start // BLOCK} {request_digest(lines[start:start + BLOCK])} "
                      f"{digest(responses[start:start + BLOCK])}\n")
    with open(head, "w", encoding="utf-8", newline="\n", errors="surrogateescape") as out:
        for response in responses[:HEAD]:
            out.write(response + "\n")


def read_recording(member):
    sums, head = recording_paths(member)
    if not os.path.exists(sums):
        return None
    recorded = {"requests": [], "blocks": []}
    with open(sums, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if words and words[0] == "block":
                recorded["requests"].append(words[2])
                recorded["blocks"].append(words[3])
    with open(head, encoding="utf-8", errors="surrogateescape") as f:
        recorded["head"] = f.read().split("\n")[:-1]
    return recorded


def readable_difference(old, new):
    """The fields of two responses that differ, or a line diff when either is not JSON."""
    try:
        a, b = json.loads(old), json.loads(new)
    except ValueError:
        return "\n".join(difflib.unified_diff([old], [new], "recorded", "now", lineterm=""))
    notes = []
    for key in sorted(set(a) | set(b)):
        if key == "args" and isinstance(a.get(key), dict) and isinstance(b.get(key), dict):
            for name in list(a[key]) + [n for n in b[key] if n not in a[key]]:
                if a[key].get(name, "<absent>") != b[key].get(name, "<absent>"):
                    notes.append(f"    args.{name}: recorded {json.dumps(a[key].get(name, '<absent>'))}"
                                 f", now {json.dumps(b[key].get(name, '<absent>'))}")
        elif a.get(key) != b.get(key):
            notes.append(f"    {key}: recorded {json.dumps(a.get(key))}, now {json.dumps(b.get(key))}")
    return "\n".join(notes) if notes else "    (the same values, written differently)\n" + \
        "\n".join(difflib.unified_diff([old], [new], "recorded", "now", lineterm=""))


def compare_member(member, lines, responses, recorded, shown):
    """The report of a member's mismatches (empty when everything matches)."""
    if recorded is None:
        return [f"{member}: no recording (run with --record)"]
    report = []
    starts = range(0, len(lines), BLOCK)
    if len(starts) > len(recorded["requests"]) or any(
            request_digest(lines[s:s + BLOCK]) != recorded["requests"][s // BLOCK] for s in starts):
        return [f"{member}: the requests differ from the recorded ones (the generator changed, "
                f"or another --count/--seed); record again from a known-good build"]
    blocks = [digest(responses[s:s + BLOCK]) for s in starts]
    bad = [i for i, (a, b) in enumerate(zip(recorded["blocks"], blocks)) if a != b]
    if not bad:
        return []
    report.append(f"{member}: {len(bad)} of {len(blocks)} blocks of {BLOCK} responses differ: "
                  f"{', '.join(str(i) for i in bad[:20])}{' ...' if len(bad) > 20 else ''}")
    for i in bad:
        if shown[0] <= 0:
            break
        start = i * BLOCK
        if start < len(recorded["head"]):
            for n in range(start, min(start + BLOCK, len(recorded["head"]))):
                if recorded["head"][n] != responses[n] and shown[0] > 0:
                    shown[0] -= 1
                    report.append(f"  {member} request {n}: {lines[n][:400]}")
                    report.append(readable_difference(recorded["head"][n], responses[n]))
        else:
            shown[0] -= 1
            report.append(f"  {member} block {i} (requests {start}..{start + BLOCK - 1}) differs; "
                          f"its first request: {lines[start][:400]}")
            report.append(f"    rerun: python3 {os.path.join(HERE, 'generate.py')} --member "
                          f"{member} --count {start + BLOCK} | tail -n {BLOCK} | autocall {PROG_ID}")
    return report


def job(member, options, environment):
    lines, responses, problem = run_member(member, options, environment)
    if problem:
        return member, [f"{member}: {problem}"], 0
    if options.record:
        write_recording(member, lines, responses)
        return member, [], len(lines)
    shown = [options.show]
    return member, compare_member(member, lines, responses, read_recording(member), shown), len(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--autocall", required=True)
    parser.add_argument("--library", required=True, help="the built libnuvari.so")
    parser.add_argument("--regcomponent", help="default: the regcomponent beside autocall")
    parser.add_argument("--record", action="store_true", help="write the recording")
    parser.add_argument("--member", action="append", choices=generator.MEMBER_NAMES)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--count", type=int, default=generator.DEFAULT_COUNT,
                        help="requests per member; a smaller multiple of %d compares the "
                             "recording's first blocks" % BLOCK)
    parser.add_argument("--seed", type=int, default=generator.DEFAULT_SEED)
    parser.add_argument("--show", type=int, default=5, help="differing responses shown per member")
    options = parser.parse_args()
    options.autocall = os.path.abspath(options.autocall)
    options.library = os.path.abspath(options.library)
    regcomponent = options.regcomponent or os.path.join(os.path.dirname(options.autocall),
                                                        "regcomponent")
    if options.count <= 0 or options.count % BLOCK != 0:
        print(f"compare.py: --count must be a positive multiple of {BLOCK}", file=sys.stderr)
        return 2
    if options.record and (options.count, options.seed) != (generator.DEFAULT_COUNT,
                                                            generator.DEFAULT_SEED):
        print("compare.py: --record writes the whole recording: no --count or --seed",
              file=sys.stderr)
        return 2
    for path in (options.autocall, regcomponent, options.library):
        if not os.path.isfile(path):
            print(f"compare.py: no file {path}", file=sys.stderr)
            return 2

    began = time.monotonic()
    folder = tempfile.mkdtemp(prefix="nuvari-recorded-")
    try:
        os.chmod(folder, 0o700)
        environment = dict(os.environ, COMPONENT_REGISTRY=os.path.join(folder, "registry"))
        registered = subprocess.run([regcomponent, options.library], env=environment,
                                    capture_output=True, text=True, check=False)
        if registered.returncode != 0:
            print(f"compare.py: cannot register {options.library}: {registered.stderr}",
                  file=sys.stderr)
            return 2
        members = options.member or generator.MEMBER_NAMES
        failures, total = [], 0
        with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, options.jobs)) as pool:
            futures = [pool.submit(job, m, options, environment) for m in members]
            for future in futures:
                member, report, count = future.result()
                total += count
                failures.extend(report)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    seconds = time.monotonic() - began
    verb = "recorded" if options.record else "compared"
    print(f"{verb} {total} responses of {len(members)} members in {seconds:.1f} s")
    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
