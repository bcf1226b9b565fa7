#!/usr/bin/env python3
"""Start-up of the app beside the floor (an empty Qt Quick Controls window with a sign-in form).

Runs each case several times on a private virtual display (1280x800, software OpenGL) against
a private zelk-devserver with demo data, with a private home, settings and keyring, and prints
the medians side by side:
  - first frame and the first real screen drawn (the sign-in form, or the inbox);
  - the inbox's first rows drawn with a stored session (the demo account, and an account with
    2 000 groups);
  - resident memory 10 s after start;
  - processor time until the sign-in form is drawn.
Times count from the moment the program is started. The app and the floor print their marks
with ZELK_STARTUP_TRACE=1.

  bench/startup/run-startup-bench.py [--build build/release] [--runs 5] [--rooms 2000]
"""

import argparse
import http.client
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEMO_PASSWORD = "zelk-demo"
MARK = re.compile(r"^zelk-startup: (\S+) at [\d.]+ ms, cpu ([\d.]+) ms, monotonic ([\d.]+) ms")
SETTLE_SECONDS = 10.0
MARK_TIMEOUT_SECONDS = 30.0
# What counts as "drawn" in each case: the mark the run waits for.
CASES = [
    # name, program, stored session, mark that ends the start-up
    ("floor", "floor", None, "first-screen-drawn"),
    ("sign-in", "app", None, "first-screen-drawn"),
    ("demo inbox", "app", "demo", "inbox-rows-drawn"),
    ("groups inbox", "app", "groups", "inbox-rows-drawn"),
]


def free_display():
    for number in range(140, 240):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(
            f"/tmp/.X{number}-lock"
        ):
            return f":{number}"
    raise SystemExit("no free X display number")


def wait_for(condition, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return
        time.sleep(0.05)
    raise SystemExit(f"{what} did not come up")


class Service:
    """The private zelk-devserver and a few REST calls against it."""

    def __init__(self, program, data_dir):
        self.process = subprocess.Popen(
            [program, "--host", "127.0.0.1", "--port", "0", "--data", data_dir, "--demo",
             "--demo-password", DEMO_PASSWORD],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = None
        for line in self.process.stdout:
            found = re.match(r"^port (\d+)", line)
            if found:
                self.port = int(found.group(1))
                break
        if not self.port:
            raise SystemExit("zelk-devserver did not start")
        # Its log is not read further; keep the pipe from filling up.
        threading.Thread(target=lambda: [None for _ in self.process.stdout], daemon=True).start()
        self.url = f"http://127.0.0.1:{self.port}"
        self.connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=30)

    def call(self, method, path, body=None, token=None):
        headers = {"content-type": "application/json"}
        if token:
            headers["authorization"] = f"Bearer {token}"
        self.connection.request(method, path, json.dumps(body) if body is not None else None,
                                headers)
        response = self.connection.getresponse()
        data = response.read()
        if response.status >= 300:
            raise SystemExit(f"{method} {path}: HTTP {response.status}")
        return json.loads(data) if data else {}

    def session(self, user_id, password, sign_up=False):
        endpoint = "/v1/auth/sign-up" if sign_up else "/v1/auth/sign-in"
        answer = self.call("POST", endpoint, {"userId": user_id, "password": password,
                                              "platform": "web", "deviceName": "bench"})
        return {key: answer.get(key, "") for key in ("authToken", "userId", "deviceId",
                                                      "deviceName")}

    def account_with_groups(self, count):
        """A new account in `count` groups, each with one message."""
        session = self.session("bench_groups", "bench-groups", sign_up=True)
        token = session["authToken"]
        for index in range(count):
            room = self.call("POST", "/v1/rooms/group",
                             {"title": f"Группа {index + 1}", "participantUserIds": []}, token)
            room_id = room.get("roomId") or room.get("group", {}).get("roomId")
            self.call("POST", "/v1/messages", {
                "roomId": room_id, "messageId": str(uuid.uuid4()),
                "ciphertext": f"Сообщение в группе {index + 1}",
                "sentAt": time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(
                    1767225600 + index * 60)),
            }, token)
        return session

    def stop(self):
        self.process.terminate()
        self.process.wait()


def resident_mib(pid):
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def programs_in_group(group, name):
    """Processes of the process group `group` that run the program `name`."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as stat:
                fields = stat.read()
        except OSError:
            continue
        comm = fields[fields.index("(") + 1:fields.rindex(")")]
        rest = fields[fields.rindex(")") + 2:].split()
        if int(rest[2]) == group and comm == os.path.basename(name)[:15]:
            found.append(int(entry))
    return found


def stop(process, program):
    """Stops the program; a profiler wrapped around it is left to finish its output."""
    for pid in programs_in_group(process.pid, program) or [process.pid]:
        os.kill(pid, signal.SIGTERM)
    try:
        process.wait(120)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def resident_by_mapping(pid):
    """Resident KiB of each mapped file (anonymous memory under its kind), largest first."""
    totals = {}
    name = None
    with open(f"/proc/{pid}/smaps", encoding="utf-8", errors="replace") as smaps:
        for line in smaps:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields and fields[0] == "Rss:":
                totals[name] = totals.get(name, 0) + int(fields[1])
    return sorted(totals.items(), key=lambda item: -item[1])


def run_once(command, env, end_mark, program, mappings=None):
    """One start: the marks (ms from the program's start), cpu at each, resident memory."""
    marks = {}
    cpu = {}
    ended = threading.Event()
    started = time.monotonic() * 1000.0
    # In a process group of its own, so that a profiler wrapped around it stops with it.
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, start_new_session=True)

    def read_marks():
        for line in process.stderr:
            found = MARK.match(line)
            if found:
                marks[found.group(1)] = float(found.group(3)) - started
                cpu[found.group(1)] = float(found.group(2))
                if found.group(1) == end_mark:
                    ended.set()

    reader = threading.Thread(target=read_marks, daemon=True)
    reader.start()
    try:
        ended.wait(MARK_TIMEOUT_SECONDS)
        remaining = started / 1000.0 + SETTLE_SECONDS - time.monotonic()
        if remaining > 0:
            time.sleep(remaining)
        rss = resident_mib(process.pid) if process.poll() is None else float("nan")
        if mappings and process.poll() is None:
            with open(mappings, "w", encoding="utf-8") as out:
                for name, kib in resident_by_mapping(process.pid):
                    out.write(f"{kib / 1024:8.1f} MiB  {name}\n")
    finally:
        stop(process, program)
    reader.join(2)
    if end_mark not in marks:
        print(f"  a run never reached {end_mark}: {sorted(marks)}", file=sys.stderr)
    return {"marks": marks, "cpu": cpu, "rss": rss}


def measure_case(args):
    """Runs inside a private session bus with its own keyring (scripts/with-keyring.sh)."""
    home = os.environ["HOME"]
    env = dict(os.environ)
    env.update({
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        "ZELK_STARTUP_TRACE": "1",
        "QT_QPA_PLATFORM": "xcb",
        "LIBGL_ALWAYS_SOFTWARE": "1",
    })
    if args.session:
        # The session arrives on standard input and goes straight into this case's keyring.
        subprocess.run([args.session], input=sys.stdin.read(), text=True, check=True)
    command = [args.program] + (["--server", args.server] if args.server else [])
    # The first start fills the caches (shaders, fonts); it is not counted.
    run_once(command, env, args.end_mark, args.program)
    if args.wrap:
        command = args.wrap.split() + command
    results = [run_once(command, env, args.end_mark, args.program, args.mappings)
               for _ in range(args.runs)]
    json.dump(results, sys.stdout)


def median(values):
    values = [v for v in values if v == v]
    return statistics.median(values) if values else float("nan")


def summarise(results, end_mark):
    return {
        "first-frame": median([r["marks"].get("first-frame", float("nan")) for r in results]),
        "drawn": median([r["marks"].get(end_mark, float("nan")) for r in results]),
        "screen": median([r["marks"].get("first-screen-drawn", float("nan")) for r in results]),
        "cpu": median([r["cpu"].get("first-screen-drawn", float("nan")) for r in results]),
        "rss": median([r["rss"] for r in results]),
        "spread": (min(r["marks"].get(end_mark, float("inf")) for r in results),
                   max(r["marks"].get(end_mark, float("-inf")) for r in results)),
    }


def print_table(figures):
    floor = figures["floor"]

    def row(label, value, base, unit):
        ratio = value / base if base == base and base else float("nan")
        print(f"  {label:<44} {value:9.1f} {unit:<4} floor {base:8.1f} {unit:<4} {ratio:5.2f}x")

    print("\nMedians (times from the program's start):")
    row("first frame (sign-in case)", figures["sign-in"]["first-frame"], floor["first-frame"],
        "ms")
    row("sign-in form drawn", figures["sign-in"]["drawn"], floor["drawn"], "ms")
    row("inbox rows drawn, stored demo session", figures["demo inbox"]["drawn"],
        floor["drawn"], "ms")
    row("inbox rows drawn, stored session, groups", figures["groups inbox"]["drawn"],
        floor["drawn"], "ms")
    row("resident memory at 10 s, sign-in form", figures["sign-in"]["rss"], floor["rss"], "MiB")
    row("resident memory at 10 s, demo inbox", figures["demo inbox"]["rss"], floor["rss"],
        "MiB")
    row("resident memory at 10 s, groups inbox", figures["groups inbox"]["rss"], floor["rss"],
        "MiB")
    row("processor time to the sign-in form", figures["sign-in"]["cpu"], floor["cpu"], "ms")
    print("\nSpread of the end mark (fastest, slowest run):")
    for name, summary in figures.items():
        low, high = summary["spread"]
        print(f"  {name:<14} {low:7.1f} .. {high:7.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rooms", type=int, default=2000)
    parser.add_argument("--json", help="also write every run's marks to this file")
    parser.add_argument("--only", help="run only this case (floor, sign-in, demo inbox, "
                        "groups inbox)")
    parser.add_argument("--mappings", help="write the resident memory of each mapped file at "
                        "10 s of the last run to this file (with --only)")
    parser.add_argument("--wrap", help="run the measured starts under this command, e.g. "
                        "'heaptrack -o /tmp/zelk' (its figures are then the wrapper's)")
    # The inner side, run under scripts/with-keyring.sh for one case.
    parser.add_argument("--case-program", dest="program", help=argparse.SUPPRESS)
    parser.add_argument("--case-server", dest="server", help=argparse.SUPPRESS)
    parser.add_argument("--case-session", dest="session", help=argparse.SUPPRESS)
    parser.add_argument("--case-end-mark", dest="end_mark", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.program:
        measure_case(args)
        return

    programs = {
        "app": os.path.join(args.build, "host", "zelk"),
        "floor": os.path.join(args.build, "bench", "startup", "startup_floor"),
    }
    server_program = os.path.join(args.build, "server", "zelk-devserver")
    session_tool = os.path.join(args.build, "bench", "startup", "store_session")
    for program in list(programs.values()) + [server_program, session_tool]:
        if not os.access(program, os.X_OK):
            raise SystemExit(f"missing {program}: build the zelk, startup_floor, "
                             "store_session and zelk-devserver targets")

    scratch = tempfile.mkdtemp(prefix="zelk-startup-bench-")
    started = []
    try:
        runtime = os.path.join(scratch, "runtime")
        os.makedirs(runtime, mode=0o700)
        display = free_display()
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started.append(xvfb)
        wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"), 10, "Xvfb")
        service = Service(server_program, os.path.join(scratch, "data"))
        started.append(service.process)
        sessions = {
            "demo": service.session("demo", DEMO_PASSWORD),
            "groups": service.account_with_groups(args.rooms),
        }
        print(f"Load: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} "
              f"{os.getloadavg()[2]:.2f}; {args.runs} runs per case, {args.rooms} groups")

        figures = {}
        every_run = {}
        for name, program, stored, end_mark in CASES:
            if args.only and name != args.only:
                continue
            home = os.path.join(scratch, "home-" + name.replace(" ", "-"))
            command = [os.path.join(ROOT, "scripts", "with-keyring.sh"), sys.executable,
                       os.path.abspath(__file__), "--case-program", programs[program],
                       "--case-end-mark", end_mark, "--runs", str(args.runs)]
            if args.wrap:
                command += ["--wrap", args.wrap]
            if args.mappings:
                command += ["--mappings", os.path.abspath(args.mappings)]
            if program == "app":
                command += ["--case-server", service.url]
            if stored:
                # Handed over on standard input, never in a file or on a command line.
                command += ["--case-session", session_tool]
            env = dict(os.environ, ZELK_KEYRING_HOME=home, XDG_RUNTIME_DIR=runtime,
                       DISPLAY=display)
            print(f"{name}...", flush=True)
            output = subprocess.run(command, env=env, check=True, stdout=subprocess.PIPE,
                                    input=json.dumps(sessions[stored]) if stored else "",
                                    text=True).stdout
            results = json.loads(output)
            every_run[name] = results
            figures[name] = summarise(results, end_mark)
        if args.only:
            print(json.dumps(figures, indent=1))
        else:
            print_table(figures)
        print(f"Load after: {os.getloadavg()[0]:.2f}")
        if args.json:
            with open(args.json, "w", encoding="utf-8") as out:
                json.dump(every_run, out, indent=1)
    finally:
        for process in reversed(started):
            process.terminate()
            process.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
