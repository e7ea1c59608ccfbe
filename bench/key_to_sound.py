#!/usr/bin/env python3
"""Hot key and click to the first recorded sample, the real program beside its peers in the same
rounds: the real rallybox on a virtual display with openbox and a private sound server (its threads
real-time, as a desktop's broker runs them) plays a 0.3 s tone from its board by its hot key Q and by
a click on its slot, at the default device buffer. Its peers: paplay's whole process, from its start
to its sound, at the same device buffer; and, where Debian's linux-show-player is installed (the
script installs it with the GStreamer elements its cues play through, given root and a package
source; it is left out cleanly otherwise), that player's keyboard shortcut and click on a cart cue
of the same file. With --before, another build's key and click as well. Every trigger's time is
taken on this process's monotonic clock once the X server has the event (or paplay is started); the
recording is placed on that clock by its byte count (tests/blackbox/bbenv.py's ClockedRecorder),
so all figures share one recorder offset. In each round every trigger plays once, in an order that
turns from round to round; then, with --idle-rounds, the keys again, each after a stretch of silence
(--idle-seconds) in which the program's output stops itself.
   bench/key_to_sound.sh [build dir] [--rounds N] [--idle-rounds N] [--idle-seconds S]
                         [--before PROGRAM] [--no-other-player]
Prints each trigger's min/median/max (ms) with the load average, and figure lines: ours beside each
peer."""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
import uuid

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "blackbox"))
import analyse  # noqa: E402
import bbenv  # noqa: E402
import board  # noqa: E402
import figures  # noqa: E402
import session  # noqa: E402

TONE_SECONDS = 0.3
BUFFER_MS = 16
# After each trigger: the tone and the quiet that parts two sounds in the analysis (150 ms), with room.
SPACING = 0.9


def key_board(tone_path):
    def make(home):
        cells = {1: {"caption": "Beep", "file": tone_path, "hotkey": "0Q", "color": board.slot_color(1)[0]}}
        set_path = os.path.join(home, "Keys.set")
        board.write_ini(set_path, [("Main", [("CreatedBy", "Rallybox"), ("Personalization", "")]),
                                   board.page_section(1, 1, "Keys", cells)])
        return set_path
    return make


class Rallybox:
    """One build of the program, its board's slot 1 on hot key Q."""

    def __init__(self, name, binary, root, tone_path):
        self.name = name
        self.session = session.Session(binary, root, "keys-" + name, board_maker=key_board(tone_path)).start()
        self.window = self.session.window
        self.point = self.session.slot_point(1, 0.5, 0.25)
        self.keys = self.clicks = 0

    def check(self):
        """Whether every key and click reached this program (its trace counts them)."""
        keys = self.session.count("Hot Key Play Sound - Hot Key button hit")
        clicks = self.session.count("Process Sound Button")
        if (keys, clicks) != (self.keys, self.clicks):
            print("%s: %d of %d keys and %d of %d clicks reached the program" % (
                self.name, keys, self.keys, clicks, self.clicks), flush=True)

    def close(self):
        self.session.program.kill()


class OtherPlayer:
    """Debian's linux-show-player with one cart cue of the tone on keyboard shortcut Q, as its own
    cue editor saves it (a media cue through its default pipeline, the start and stop actions it
    gives a new cue), in a home folder of its own."""

    def __init__(self, root, tone_path):
        self.home = os.path.join(root, "lsp-home")
        os.makedirs(self.home)
        path = os.path.join(root, "keys.lsp")
        with open(path, "w") as f:
            json.dump(self.session_file(tone_path), f, indent=4)
        env = dict(os.environ, HOME=self.home)
        self.log = open(os.path.join(root, "lsp.log"), "wb")
        self.proc = subprocess.Popen(["linux-show-player", "-f", path], env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        self.window = bbenv.wait_for("linux-show-player's window", self.main_window, 60, step=0.2)
        bbenv.xdotool("windowactivate", "--sync", self.window)
        time.sleep(1.0)
        # The first cart cue sits at the top left of the page, below the page tab.
        x, y, width, height = bbenv.window_geometry(self.window)
        self.point = (x + 140, y + 160)
        self.keys = self.clicks = 0

    def check(self):
        pass

    @staticmethod
    def session_file(tone_path):
        milliseconds = int(TONE_SECONDS * 1000)
        return {"application": {"layout": "Cart Layout"},
                "cues": [{"_media_": {"duration": milliseconds,
                                      "elements": {"UriInput": {"duration": milliseconds,
                                                                "uri": "file://" + tone_path}},
                                      "pipe": ["UriInput", "Volume", "Equalizer10", "DbMeter", "AutoSink"]},
                          "_type_": "MediaCue", "controller": {"keyboard": [["q", "Default"]]},
                          "default_start_action": "FadeInStart", "default_stop_action": "FadeOutStop",
                          "duration": milliseconds, "id": str(uuid.uuid4()), "index": 0, "name": "beep",
                          "stylesheet": "font-size:9pt;"}],
                "plugins": {}}

    def main_window(self):
        if self.proc.poll() is not None:
            raise RuntimeError("linux-show-player ended at its start")
        found = bbenv.windows_named("Linux Show Player")
        return found[0] if found else None

    def close(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, 9)
            self.proc.wait(10)
        self.log.close()


def install_other_player():
    """linux-show-player from the distribution's packages, with the GStreamer elements its media
    cues play through; False when it cannot be had."""
    if shutil.which("linux-show-player") and os.path.exists(
            "/usr/lib/x86_64-linux-gnu/gstreamer-1.0/libgstplayback.so"):
        return True
    if os.geteuid() != 0 or not shutil.which("apt-get"):
        return False
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    result = subprocess.run(["apt-get", "install", "-y", "linux-show-player", "gstreamer1.0-plugins-base",
                             "gstreamer1.0-plugins-good"], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, timeout=900)
    return result.returncode == 0 and shutil.which("linux-show-player") is not None


class Triggers:
    """The triggers of one run, each a function that fires once and returns the event's time."""

    def __init__(self, tone_path):
        self.tone_path = tone_path
        self.keys = bbenv.FastInput()
        self.focused = None
        self.named = {}

    def add_window_player(self, label, player):
        self.named[label + " key"] = lambda: self.key(player)
        self.named[label + " click"] = lambda: self.click(player)

    def add_paplay(self):
        self.named["paplay"] = self.paplay

    def focus(self, player):
        if self.focused is not player:
            bbenv.xdotool("windowactivate", "--sync", player.window)
            self.focused = player
            time.sleep(0.4)

    def key(self, player):
        self.focus(player)
        player.keys += 1
        self.keys.key("q")  # press and release; the time is taken once the release reached the server
        return time.monotonic()

    def click(self, player):
        self.focus(player)
        player.clicks += 1
        self.keys.click(*player.point)
        return time.monotonic()

    def paplay(self):
        at = time.monotonic()
        subprocess.Popen(["paplay", "--latency-msec=%d" % BUFFER_MS, self.tone_path],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return at


def delays(recorder, events):
    """The delay (ms) from each event to the first sound recorded after it; None where none came."""
    left = analyse.left_channel(recorder.stop())
    origin = recorder.origin()
    starts = [origin + found.start for found in analyse.sounds(left)]
    result = []
    for at in events:
        after = [s for s in starts if -0.1 < s - at < 0.5]
        result.append((after[0] - at) * 1000 if after else None)
    return result


def run_rounds(triggers, names, rounds, rec_path, settle):
    """Each round fires every named trigger once, the order turning each round; `settle` s of
    silence before each trigger (at least the spacing). Returns {name: [ms...]}, the loads."""
    got = {name: [] for name in names}
    loads = []
    for r in range(rounds):
        order = names[r % len(names):] + names[:r % len(names)]
        if r % 2:
            order.reverse()
        recorder = bbenv.ClockedRecorder(rec_path).start()
        events = []
        for name in order:
            time.sleep(max(0.0, settle - SPACING))
            events.append(triggers.named[name]())
            time.sleep(SPACING)
        for name, value in zip(order, delays(recorder, events)):
            if value is not None:
                got[name].append(value)
        loads.append(os.getloadavg()[0])
        print("  round %d: %s, load average %.1f" % (
            r + 1, ", ".join("%s %s" % (n, "%.1f" % got[n][-1] if got[n] else "-") for n in order), loads[-1]),
            flush=True)
    return got, loads


def report(title, got, loads, ours_names):
    print("%s (load average %.1f-%.1f):" % (title, min(loads), max(loads)))
    for name, values in got.items():
        if values:
            print("  %-28s min %.1f / median %.1f / max %.1f ms (n=%d)" % (
                name, min(values), statistics.median(values), max(values), len(values)))
        else:
            print("  %-28s no sound" % name)
    load = "load average %.0f-%.0f" % (min(loads), max(loads))
    for ours in ours_names:
        for peer, values in got.items():
            if peer in ours_names or not values or not got[ours]:
                continue
            print(figures.line("%s to first recorded sample, %s, %s" % (ours, title, load), "ms", got[ours],
                               values, peer), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--rounds", type=int, default=12)
    parser.add_argument("--idle-rounds", type=int, default=4)
    parser.add_argument("--idle-seconds", type=float, default=10.0)
    parser.add_argument("--before", help="another build's program, its key and click in the same rounds")
    parser.add_argument("--no-other-player", action="store_true", help="leave linux-show-player out")
    args = parser.parse_args()
    root = bbenv.temp_root()
    desktop = bbenv.Desktop()
    sound = bbenv.SoundServer(root)
    players = []
    try:
        desktop.start()
        sound.start()
        print("sound server: %d threads in the real-time class" % sound.realtime_threads, flush=True)
        tone_path = board.tone(os.path.join(root, "beep.wav"), TONE_SECONDS)
        triggers = Triggers(tone_path)
        programs = [("ours", args.binary)] + ([("before", args.before)] if args.before else [])
        for name, binary in programs:
            players.append(Rallybox(name, os.path.abspath(binary), root, tone_path))
            triggers.add_window_player(name, players[-1])
        triggers.add_paplay()
        if not args.no_other_player:
            if not install_other_player():
                print("linux-show-player left out: it could not be installed", flush=True)
            else:
                try:
                    players.append(OtherPlayer(root, tone_path))
                    triggers.add_window_player("linux-show-player", players[-1])
                except (RuntimeError, bbenv.Timeout) as failure:
                    print("linux-show-player left out: %s" % failure, flush=True)
        rec_path = os.path.join(root, "rec.raw")
        names = list(triggers.named)
        # Unmeasured: each player's first sound (a fresh stream, files read for the first time).
        run_rounds(triggers, names, 1, rec_path, SPACING)
        ours_names = [n for n in names if n.startswith(("ours", "before"))]
        got, loads = run_rounds(triggers, names, args.rounds, rec_path, SPACING)
        report("%d ms device buffer" % BUFFER_MS, got, loads, ours_names)
        if args.idle_rounds > 0:
            keys = [n for n in names if n.endswith(" key")]
            got, loads = run_rounds(triggers, keys, args.idle_rounds, rec_path, args.idle_seconds)
            report("after %g s of silence" % args.idle_seconds, got, loads,
                   [n for n in keys if n in ours_names])
        for player in players:
            player.check()
    finally:
        for player in players:
            player.close()
        sound.stop()
        desktop.stop()
        bbenv.remove_tree(root)
    return 0


if __name__ == "__main__":
    sys.exit(main())
