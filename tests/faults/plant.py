#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Planted faults: does any test see each one?

    tests/faults/plant.py [-j N] [--list FILE] [--only NAME,...]
                          [--timeout S] [--work DIR] [--check [--tree DIR]]

Each fault of the list (tests/faults/faults.txt) is a small slip in one
source file: a text and what it becomes.  The text is matched token by
token with white space folded (a run of spaces, tabs or new lines in the
file, or none, wherever the text's tokens meet), so a reformat of the code
leaves the list working; exactly the matched span is replaced.  The faults are planted one
at a time, each in a private copy of the source tree (N copies side by side,
default 4; each keeps its build folder, so a fault costs an incremental
build).  For every fault the copy is rebuilt, the headless tests
(quorv_tests) and the short soak (quorv_soak) run under a time limit, and the
file is put back whatever happened.  The checkout itself is never touched.

Verdicts:
  caught            a test failed on what it checks (an assertion, or a
                    soak referee's check)
  not counted       something failed, but only by the driver's stall limit,
                    a time limit, the test program's watchdog (a hang the
                    driver cannot see), a crash of the test program or the
                    soak's heap figure: nothing checked what the fault changes
  survived          every test passed
  no longer applies the text is not in the file exactly once (the code
                    moved): never counted as caught
  does not build    the planted text does not compile (a fault of the list)

It prints each fault's verdict with the tests that caught it and how, and at
the end the count caught.  Before the faults every copy runs the tests once
unchanged: a test that fails there is left out of the verdicts.
"""
import argparse
import concurrent.futures as cf
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))


class Fault:
    def __init__(self, name, part):
        self.name, self.part = name, part
        self.file = self.find = self.into = self.seen = None


def unescape(text):
    # \n and \t in a value stand for a new line and a tab; \\ for a backslash
    return re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t", "\\": "\\"}.get(m.group(1), "\\" + m.group(1)), text)


def read_list(path):
    faults, part, cur = [], "", None
    for number, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.rstrip("\n")
        if line.startswith("## "):
            part = line[3:].strip()
            continue
        if not line.strip() or line.startswith("#"):
            continue
        key, sep, value = line.partition(":")
        if not sep:
            sys.exit(f"{path}:{number}: a line must be 'key: value'")
        key, value = key.strip(), value[1:] if value.startswith(" ") else value
        if key == "fault":
            cur = Fault(value.strip(), part)
            faults.append(cur)
        elif cur is None:
            sys.exit(f"{path}:{number}: '{key}' before the first 'fault:'")
        elif key in ("file", "seen"):
            setattr(cur, key, value.strip())
        elif key in ("find", "into"):
            setattr(cur, key, unescape(value))
        else:
            sys.exit(f"{path}:{number}: unknown key '{key}'")
    for f in faults:
        if None in (f.file, f.find, f.into, f.seen):
            sys.exit(f"{path}: fault {f.name} lacks one of file, find, into, seen")
        if f.find == f.into:
            sys.exit(f"{path}: fault {f.name} changes nothing")
    names = [f.name for f in faults]
    dup = {n for n in names if names.count(n) > 1}
    if dup:
        sys.exit(f"{path}: faults named twice: {', '.join(sorted(dup))}")
    return faults


# A token of a fault's text: a string or character literal, a word (a name or
# a number), or any other single character.  Matching goes token by token and
# folds white space, so a fault survives a reformat of the code.
TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|\w+|\S')


def pattern(find):
    """A regex matching find with white space folded: any run of spaces, tabs
    and new lines in the file, or none where two tokens of find sit side by
    side; two words apart in find need some white space between them."""
    parts, last, end = [], None, 0
    for m in TOKEN.finditer(find):
        tok = m.group(0)
        if last is not None:
            spaced = m.start() > end
            parts.append(r"\s+" if spaced and re.match(r"\w", tok) and re.search(r"\w$", last) else r"\s*")
        parts.append(re.escape(tok))
        last, end = tok, m.end()
    # a word must not match the end or start of a longer word in the file
    head = r"(?<!\w)" if re.match(r"\w", find.lstrip()) else ""
    tail = r"(?!\w)" if re.search(r"\w$", find.rstrip()) else ""
    return re.compile(head + "".join(parts) + tail)


def locate(text, find):
    """The spans of text that match find, white space folded."""
    return [m.span() for m in pattern(find).finditer(text)]


def default_signals():
    # A script started in the background of a shell has SIGINT and SIGQUIT
    # ignored, and a game started so keeps them ignored: the signal tests
    # would then wait for ever.  The tests run as from a terminal.
    for sig in (signal.SIGINT, signal.SIGQUIT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, signal.SIG_DFL)


def run(cmd, cwd, timeout, log):
    """Runs cmd; returns (status or 'timeout', output)."""
    with open(log, "w") as out:
        p = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                             start_new_session=True, preexec_fn=default_signals)
        try:
            status = p.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            status = "timeout"
    return status, open(log, errors="replace").read()


STALL = re.compile(r"headless driver: (the game ran|the script ran out|the run passed|the game polled|\d+ s of real time)")


def gtest_results(output):
    """{test: (failed?, how)} from a quorv_tests output, as far as it got."""
    results, current, text = {}, None, []
    for line in output.splitlines():
        m = re.match(r"\[ RUN      \] (\S+)", line)
        if m:
            current, text = m.group(1), []
            continue
        m = re.match(r"\[ +(OK|FAILED) +\] (\S+) \(", line)
        if m and m.group(2) == current:
            if m.group(1) == "OK":
                results[current] = (False, "")
            else:
                chunks = failure_chunks(text)
                real = [c for c in chunks if not STALL.search(c)]
                if real:
                    results[current] = (True, "assertion: " + squeeze(real[0]))
                elif chunks:
                    results[current] = (True, "stall: " + STALL.search(chunks[0]).group(0))
                else:
                    results[current] = (True, "failure: " + squeeze("\n".join(text)))
            current = None
            continue
        if current:
            text.append(line)
    return results, current   # current: the test that was running when the output ended


def failure_chunks(lines):
    """The failure reports of one test: each begins at a line ending in 'Failure'."""
    chunks = []
    for line in lines:
        if line.rstrip().endswith("Failure"):
            chunks.append("")
        elif chunks:
            chunks[-1] += line.strip() + " "
    return chunks


def squeeze(text):
    return " ".join(text.split())[:170]


def same_content(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


class Copy:
    """A private copy of the tree with its own build folder."""

    def __init__(self, root, number, timeout):
        self.dir = os.path.join(root, f"copy{number}")
        self.build = os.path.join(self.dir, "build")
        self.timeout = timeout
        self.logs = os.path.join(root, f"logs{number}")
        os.makedirs(self.logs, exist_ok=True)

    def make(self, files):
        os.makedirs(self.dir, exist_ok=True)
        # A kept copy may hold files the checkout no longer has (a folder
        # moved): they go, or a fault could be planted in a dead file.
        wanted = set(files)
        for parent, dirs, names in os.walk(self.dir):
            rel = os.path.relpath(parent, self.dir)
            if rel == "." and "build" in dirs:
                dirs.remove("build")
            for name in names:
                path = os.path.join(parent, name)
                if os.path.relpath(path, self.dir) not in wanted:
                    os.remove(path)
        # Only what differs is copied, as a new file: a copy kept from an
        # earlier run may hold a file put back after its last build, and
        # the checkout's older time stamp would hide the change from Ninja.
        for rel in files:
            src, dst = os.path.join(TOP, rel), os.path.join(self.dir, rel)
            if os.path.isfile(dst) and same_content(src, dst):
                continue
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if os.path.exists(dst):
                os.remove(dst)
            shutil.copyfile(src, dst)
            shutil.copymode(src, dst)
        # A build folder copied from elsewhere still builds the tree it was
        # configured for: the faults would go where nothing builds them.
        cache = os.path.join(self.build, "CMakeCache.txt")
        if os.path.exists(cache):
            home = re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", open(cache, errors="replace").read(), re.M)
            if not home or os.path.realpath(home.group(1)) != os.path.realpath(self.dir):
                shutil.rmtree(self.build)
        if not os.path.exists(cache):
            status, out = run(["cmake", "-S", ".", "-B", "build", "-G", "Ninja", "-DQUORV_TESTS=ON",
                               "-DCMAKE_BUILD_TYPE=" + os.environ.get("QUORV_FAULTS_BUILD_TYPE", "")],
                              self.dir, 600, os.path.join(self.logs, "configure.log"))
            if status != 0:
                raise RuntimeError(f"{self.dir}: configure failed:\n{out[-2000:]}")

    def build_tests(self, log):
        return run(["cmake", "--build", "build", "--target", "assets", "quorv_tests", "quorv_soak", "--",
                    "-j" + os.environ.get("QUORV_FAULTS_BUILD_JOBS", "2")],
                   self.dir, 900, log)

    def test(self, tag):
        """Runs the tests; returns {test: (failed, how)} with 'soak' and the program's own end."""
        status, out = run([os.path.join(self.build, "tests", "quorv_tests"), "--gtest_color=no"],
                          self.dir, self.timeout, os.path.join(self.logs, tag + ".tests.log"))
        results, running = gtest_results(out)
        hang = re.search(r"watchdog: (\S+) ran", out)
        if hang:
            results[hang.group(1)] = (True, "hang: the test program's watchdog ended it")
            results["(quorv_tests)"] = (True, "hang in " + hang.group(1))
        elif status == "timeout":
            results["(quorv_tests)"] = (True, "timeout" + (f" in {running}" if running else ""))
        elif status != 0 and status != 1:
            results["(quorv_tests)"] = (True, f"crash (status {status})" + (f" in {running}" if running else ""))
        sstatus, sout = run([os.path.join(self.build, "tests", "quorv_soak"), "--puzzles", "300", "--games", "30",
                             "--seed", "1"], self.dir, max(30, self.timeout // 2), os.path.join(self.logs, tag + ".soak.log"))
        failed = re.search(r"soak FAILED: (.*)", sout)
        if sstatus == "timeout":
            results["soak"] = (True, "timeout")
        elif failed:
            why = failed.group(1)
            if re.search(r"heap in use|descriptors went|stack is deeper|resident memory", why):
                results["soak"] = (True, "heap: " + why[:160])
            elif STALL.search(why):
                results["soak"] = (True, "stall: " + why[:160])
            else:
                results["soak"] = (True, "referee: " + why[:160])
        elif sstatus != 0:
            results["soak"] = (True, f"crash (status {sstatus})")
        else:
            results["soak"] = (False, "")
        return results


def counts_as_caught(how):
    return how.startswith("assertion") or how.startswith("referee")


def check(faults, tree):
    """Says of every fault whether its text is found exactly once in tree."""
    stale = 0
    for f in faults:
        path = os.path.join(tree, f.file)
        if not os.path.isfile(path):
            why = "no file " + f.file
        else:
            found = len(locate(open(path, encoding="utf-8").read(), f.find))
            why = "" if found == 1 else f"the text is found {found} times in {f.file}"
        if why:
            stale += 1
            print(f"{'no longer applies':17} {f.name:32} {why}")
    print(f"faults: {len(faults) - stale} of {len(faults)} apply to {tree}")
    return 1 if stale else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-j", type=int, default=4, help="faults planted side by side, each in its own copy")
    ap.add_argument("--list", default=os.path.join(HERE, "faults.txt"))
    ap.add_argument("--only", default="", help="comma-separated fault names")
    ap.add_argument("--timeout", type=int, default=180, help="seconds for each run of the headless tests "
                    "(they take some 25 s alone; the soak gets half as long)")
    ap.add_argument("--work", default="", help="folder for the copies (kept and reused when given)")
    ap.add_argument("--check", action="store_true", help="only say which faults still apply to the "
                    "checkout (found exactly once), building nothing")
    ap.add_argument("--tree", default=TOP, help="with --check: the tree to look in (default the checkout)")
    args = ap.parse_args()

    faults = read_list(args.list)
    if args.only:
        wanted = set(args.only.split(","))
        faults = [f for f in faults if f.name in wanted]
        missing = wanted - {f.name for f in faults}
        if missing:
            sys.exit("no such fault: " + ", ".join(sorted(missing)))
    if args.check:
        return check(faults, args.tree)
    files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "-z"], cwd=TOP,
                           capture_output=True, check=True).stdout.decode().split("\0")
    files = [f for f in files if f and os.path.isfile(os.path.join(TOP, f))]

    root = args.work or tempfile.mkdtemp(prefix="quorv-faults-")
    os.makedirs(root, exist_ok=True)
    started = time.time()
    jobs = max(1, min(args.j, len(faults)))
    print(f"faults: {len(faults)} faults from {os.path.relpath(args.list, TOP)}, {jobs} copies in {root}", flush=True)

    copies = [Copy(root, n, args.timeout) for n in range(jobs)]
    baseline_failures = set()
    lock = threading.Lock()

    def prepare(c):
        c.make(files)
        status, out = c.build_tests(os.path.join(c.logs, "baseline.build.log"))
        if status != 0:
            raise RuntimeError(f"{c.dir}: the unchanged tree does not build:\n{out[-3000:]}")
        res = c.test("baseline")
        with lock:
            baseline_failures.update(t for t, (failed, _) in res.items() if failed)

    with cf.ThreadPoolExecutor(jobs) as pool:
        for fut in [pool.submit(prepare, c) for c in copies]:
            fut.result()
    if baseline_failures:
        print("faults: failing already without a fault, left out of the verdicts: " +
              ", ".join(sorted(baseline_failures)), flush=True)
    print(f"faults: copies ready after {time.time() - started:.0f} s", flush=True)

    free = list(copies)
    verdicts = {}

    def plant(fault):
        with lock:
            c = free.pop()
        try:
            return fault, plant_in(c, fault)
        finally:
            with lock:
                free.append(c)

    def plant_in(c, fault):
        path = os.path.join(c.dir, fault.file)
        if not os.path.isfile(path):
            return ("no longer applies", "no file " + fault.file, [])
        original = open(path, encoding="utf-8").read()
        spans = locate(original, fault.find)
        if len(spans) != 1:
            return ("no longer applies", f"the text is found {len(spans)} times", [])
        start, end = spans[0]
        tag = fault.name
        try:
            with open(path, "w", encoding="utf-8") as out:
                out.write(original[:start] + fault.into + original[end:])
            status, out = c.build_tests(os.path.join(c.logs, tag + ".build.log"))
            if status != 0:
                return ("does not build", out.strip().splitlines()[-1][:160] if out.strip() else "", [])
            res = c.test(tag)
        finally:
            with open(path, "w", encoding="utf-8") as back:
                back.write(original)
        failed = [(t, how) for t, (bad, how) in sorted(res.items()) if bad and t not in baseline_failures]
        if any(counts_as_caught(how) for _, how in failed):
            return ("caught", "", failed)
        if failed:
            return ("not counted", "", failed)
        return ("survived", "", [])

    with cf.ThreadPoolExecutor(jobs) as pool:
        for fut in cf.as_completed([pool.submit(plant, f) for f in faults]):
            fault, (verdict, note, failed) = fut.result()
            verdicts[fault.name] = (verdict, note, failed)
            caught_by = [t for t, how in failed if counts_as_caught(how)]
            print(f"{verdict:17} {fault.name:32} [{fault.part}] {fault.seen}", flush=True)
            if note:
                print(f"{'':17}   {note}", flush=True)
            for t, how in failed[:6]:
                print(f"{'':17}   {'caught by' if counts_as_caught(how) else 'failed  '} {t}: {how}", flush=True)
            if len(failed) > 6:
                print(f"{'':17}   ... and {len(failed) - 6} more ({len(caught_by)} caught in all)", flush=True)

    # Back to the list's order for the summary.
    print()
    tally = {}
    for f in faults:
        tally.setdefault(verdicts[f.name][0], []).append(f.name)
    applies = [f for f in faults if verdicts[f.name][0] not in ("no longer applies", "does not build")]
    caught = len(tally.get("caught", []))
    for verdict in ("survived", "not counted", "no longer applies", "does not build"):
        if tally.get(verdict):
            print(f"faults: {verdict}: {', '.join(tally[verdict])}")
    share = 100.0 * caught / len(applies) if applies else 0.0
    print(f"faults: {caught} of {len(applies)} caught ({share:.1f}%); {len(faults) - len(applies)} of "
          f"{len(faults)} no longer apply or do not build; {time.time() - started:.0f} s with {jobs} copies")
    if not args.work:
        shutil.rmtree(root, ignore_errors=True)
    return 0 if applies and caught == len(applies) else 1


if __name__ == "__main__":
    sys.exit(main())
