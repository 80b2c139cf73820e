#!/usr/bin/env python3
"""What autocall costs per request above the call it makes.

    bench/autocall_overhead.py --autocall build/release/bin/autocall \\
        --library build/release/lib/libnuvari.so [--requests 20000] [--runs 5]

Registers the library in a private registration store (COMPONENT_REGISTRY, with the regcomponent
beside autocall), then pipes --requests CalcRadians requests, each with its own degrees, through
one autocall process, and a stream of one request for the start-up and the end. Each is run
--runs times; the medians give the time per request of the long stream above the short one.
The call itself (CalcRadians through the function table, measured by bench_nuvari as
BM_Table/CalcRadians) is a few nanoseconds, so what is printed is autocall's own cost: reading
and parsing the line, a fresh object, the names looked up, Invoke and the response written.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

PROG_ID = "nuvari2.nuvari1"


def stream(count):
    return "".join(
        '{"member":"CalcRadians","args":{"x":%r}}\n' % (k * 0.0137 - 90.0) for k in range(count)
    ).encode()


def timed(autocall, data, environment, expected):
    with tempfile.TemporaryFile() as stdin:
        stdin.write(data)
        stdin.seek(0)
        start = time.perf_counter()
        run = subprocess.run(
            [autocall, PROG_ID], stdin=stdin, stdout=subprocess.PIPE, env=environment, check=True
        )
        elapsed = time.perf_counter() - start
    lines = run.stdout.count(b"\n")
    if lines != expected or b'"ok":false' in run.stdout:
        sys.exit("autocall gave %d lines (wanted %d) or a refusal" % (lines, expected))
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--autocall", required=True)
    parser.add_argument("--library", required=True)
    parser.add_argument("--regcomponent")
    parser.add_argument("--requests", type=int, default=20000)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    regcomponent = options.regcomponent or os.path.join(
        os.path.dirname(os.path.abspath(options.autocall)), "regcomponent"
    )
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o700)
        environment = dict(os.environ, COMPONENT_REGISTRY=os.path.join(folder, "registry"))
        subprocess.run(
            [regcomponent, os.path.abspath(options.library)],
            env=environment,
            check=True,
            stdout=subprocess.DEVNULL,
        )
        long_stream, short_stream = stream(options.requests), stream(1)
        long_times, short_times = [], []
        for _ in range(options.runs):
            short_times.append(timed(options.autocall, short_stream, environment, 1))
            long_times.append(timed(options.autocall, long_stream, environment, options.requests))
    long_median = statistics.median(long_times)
    short_median = statistics.median(short_times)
    per_request = (long_median - short_median) / (options.requests - 1)
    print("%d requests: %.3f s (median of %d); one request: %.1f ms" %
          (options.requests, long_median, options.runs, short_median * 1e3))
    print("per request above start-up: %.2f us" % (per_request * 1e6))


if __name__ == "__main__":
    main()
