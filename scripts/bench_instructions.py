#!/usr/bin/env python3
"""Instructions retired by the 100-ragdoll steps of our physics layer and of raw Bullet, as JSON on
stdout (read by bench_table.py). Time on a shared machine swings by several per cent from process to
process; the instruction count does not. Needs valgrind (callgrind); prints {} without it.

    bench_instructions.py BENCH_PHYSICS
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile


def main():
    exe = sys.argv[1]
    if not shutil.which("valgrind") or not shutil.which("callgrind_annotate"):
        json.dump({}, sys.stdout)
        return
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}",
                        "--toggle-collect=*RunSteps*", exe, "--benchmark_filter=BM_OnceEach"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not os.path.exists(out):
            json.dump({}, sys.stdout)
            return
        report = subprocess.run(["callgrind_annotate", "--inclusive=yes", out],
                                capture_output=True, text=True, check=False).stdout
    counts = {}
    for line in report.splitlines():
        m = re.match(r"\s*([\d,]+)\s.*RunSteps<\(anonymous namespace\)::(OurWorld|RawWorld)>", line)
        if m:
            counts["ours" if m.group(2) == "OurWorld" else "raw"] = int(m.group(1).replace(",", ""))
    json.dump(counts, sys.stdout)


if __name__ == "__main__":
    main()
