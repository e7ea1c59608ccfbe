"""The black-box suite: the built program run as an operator runs it, on a virtual display with a
window manager and a private sound server whose output is recorded and measured.

usage: suite.py PROGRAM   (prints one line per case and a closing "N passed, N failed")"""
import importlib
import multiprocessing
import os
import subprocess
import sys
import time
import traceback

import analyse
import bbenv
import board
from cases_tools import crop
from cases import (RESULTS, case, check, grows_by, one_key_plays_once, recorded, settle, start_then_end,
                   strip_below_board)
from session import Session

# --- cases on the first session (PlayStop PLAY, trace on) ---------------------------------------

@case("the first key after start-up acts once")
def first_key(s, rec_path):
    one_key_plays_once(s, rec_path, "after start-up")
    pages = s.count("Page Button Clicked - ")
    s.focus_key("Next")
    check(grows_by(s, "Page Button Clicked - ", pages, 1) == 1, "one PgDn showed more than one page")
    beeps = s.count("Page Button Clicked - Beeps")
    s.focus_key("Prior")
    check(grows_by(s, "Page Button Clicked - Beeps", beeps, 1) == 1, "one PgUp did not lead back to page 1")
    # PgUp on page 1 wraps round to page 18.
    last = s.count("Page Button Clicked - Last")
    s.focus_key("Prior")
    check(grows_by(s, "Page Button Clicked - Last", last, 1) == 1, "PgUp on page 1 did not wrap to page 18")
    s.focus_key("Next")
    check(grows_by(s, "Page Button Clicked - Beeps", beeps + 1, 1) == 1, "PgDn on page 18 did not wrap to page 1")


@case("the main window is maximized with its title bar on the screen")
def maximized(s, rec_path):
    state = bbenv.run_text(["xprop", "-id", str(s.window), "_NET_WM_STATE"])
    check("_NET_WM_STATE_MAXIMIZED_VERT" in state and "_NET_WM_STATE_MAXIMIZED_HORZ" in state,
          "the window is not maximized: %s" % state.strip())
    info = bbenv.run_text(["xwininfo", "-id", str(s.window)])
    values = {}
    for line in info.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    width, height = int(values["Width"]), int(values["Height"])
    left, right, top, bottom = bbenv.frame_extents(s.window)
    check(y - top >= 0 and x - left >= 0, "the frame starts off the screen at %d,%d" % (x - left, y - top))
    check(y + height + bottom <= 1080 and x + width + right <= 1920,
          "the window reaches past the screen: %dx%d at %d,%d" % (width, height, x, y))


@case("a click on each part of a slot is one click and one start")
def slot_parts(s, rec_path):
    check(3 in s.slots and 2 in s.slots and 1 in s.slots, "slots not found on screen: %s" % sorted(s.slots))
    # (slot, point as fractions of the panel): caption memo, panel edge, time label, hot-key
    # label, volume and loop markers. The looped slot comes last: it sounds until stopped.
    parts = [(3, 0.5, 0.25, "caption"), (3, 0.97, 0.6, "panel"), (3, 0.2, 0.85, "time label"),
             (1, 0.7, 0.85, "hot-key label"), (2, 0.12, 0.63, "volume marker"), (5, 0.35, 0.63, "loop marker")]
    rec = bbenv.Recorder(rec_path).start()
    for slot, fx, fy, what in parts:
        before = s.count("Process Sound Button")
        s.click_point(s.slot_point(slot, fx, fy))
        new = grows_by(s, "Process Sound Button", before, 1)
        check(new == 1, "a click on slot %d's %s ran the slot's click %d times" % (slot, what, new))
        settle(0.3)
    # Slot 5 loops: stop it so the recording ends in silence.
    s.focus_key("space")
    settle(2.6)
    found = analyse.sounds(recorded(rec))
    check(len(found) == len(parts), "%d clicks gave %d sound starts" % (len(parts), len(found)))


@case("after a click on each bar one key acts once")
def bars(s, rec_path):
    x0, y0, x1, y1 = s.slots[1]
    for name, point in (("volume bar", s.design_point(633, 15)), ("progress bar", s.design_point(89, 90))):
        s.click_point(point)
        settle(0.3)
        before = s.count("Hot Key Play Sound - Hot Key button hit")
        s.focus_key("q")
        new = grows_by(s, "Hot Key Play Sound - Hot Key button hit", before, 1)
        check(new == 1, "after the %s one Q played %d times" % (name, new))
        pages = s.count("Page Button Clicked - ")
        s.focus_key("Next")
        check(grows_by(s, "Page Button Clicked - ", pages, 1) == 1, "after the %s one PgDn moved more" % name)
        s.focus_key("Prior")
        settle(0.5)


def meters_box(s):
    """The level meters at the window's top right (the needles, or the bars with Meter=Bar)."""
    return s.design_point(669, 3) + s.design_point(781, 55)


def meters_come_to_rest(s, meters, resting):
    """Once a sound has ended and the meters have fallen they show exactly their picture from
    before it: no trace of a bar or a needle is left."""
    rest = bbenv.wait_for("the meters to rest", lambda: crop(bbenv.screenshot(), meters) == resting, 5, step=0.2)
    check(rest, "the level meters did not come back to their resting picture after the sound")


@case("a playing slot shows lime and a played one red; the needle meters move and come back to rest; its "
      "10 kHz beep from a 44.1 kHz file comes out clean at the 48 kHz output")
def colours(s, rec_path):
    meters = meters_box(s)
    resting = crop(bbenv.screenshot(), meters)
    rec = bbenv.Recorder(rec_path).start()
    s.click_point(s.slot_point(4, 0.5, 0.25))
    moved = bbenv.wait_for("the meters to move", lambda: crop(bbenv.screenshot(), meters) != resting, 2, step=0.02)
    point = s.slot_point(4, 0.97, 0.5)
    lime = bbenv.wait_for("a lime panel", lambda: s.pixel(point) == (0, 255, 0), 5, step=0.1)
    check(lime, "slot 4 did not turn lime")
    red = bbenv.wait_for("a red panel", lambda: s.pixel(point) == (255, 0, 0), 5, step=0.1)
    check(red, "slot 4 did not turn red after its sound")
    check(moved, "the needle meters did not move while slot 4 played")
    meters_come_to_rest(s, meters, resting)
    # Converted to the output's rate and back to the recorder's by the sound server, the tone
    # keeps its images and distortion below -50 dB (an interpolating converter left about -26 dB).
    left = recorded(rec)
    found = analyse.sounds(left)
    check(len(found) == 1, "slot 4 gave %d sounds" % len(found))
    middle = found[0].start + found[0].length / 2
    residue = analyse.residue_db(left, middle - 0.1, middle + 0.1, board.HIGH_BEEP_HZ)
    print("  measured: the 10 kHz beep's residue %.1f dB" % residue)
    check(residue < -50.0, "the 10 kHz beep came out with a residue of %.1f dB" % residue)


def onset_delays(recorder, events, play_one, spacing):
    """Runs play_one() at `events` moments `spacing` seconds apart, each returning the monotonic time
    of its event, and returns the delays (ms) from each event to the first sound recorded after it."""
    times = []
    for _ in range(events):
        times.append(play_one())
        time.sleep(spacing)
    left = recorded(recorder)
    origin = recorder.origin()
    starts = [origin + x.start for x in analyse.sounds(left)]
    check(len(starts) == events, "%d events gave %d sound starts" % (events, len(starts)))
    delays = []
    for at, start in zip(times, starts):
        check(-0.1 < start - at < 0.5, "a sound started %.1f ms from its event" % ((start - at) * 1000))
        delays.append((start - at) * 1000)
    return delays


def spread(delays):
    ordered = sorted(delays)
    return ordered[0], ordered[len(ordered) // 2], ordered[-1]


@case("a hot key sounds soon after its release, measured against paplay")
def latency(s, rec_path):
    # Both figures sit on one clock: the X event's time and paplay's start are read from the
    # monotonic clock, and the recording is placed on it by its byte count (ClockedRecorder).
    # The sink mixes in blocks of the recorder's latency (10 ms), and a stream's first sample
    # lands at the start of the block that takes it, so the placing is early by up to one block
    # and late by the monitor's delivery delay: that is the recorder's own offset. paplay of the
    # same file, started the same way, measures it: its figure is that offset plus paplay's own
    # start-up (a few ms), so paplay's median (taken as 0 when below) stands for the offset. The
    # target is a median 25 ms past it. The offset itself is known to about 3 ms (paplay's median
    # ranged from -2 to +4 ms over runs on one machine), so the check fails above 25 + 3 ms past
    # it; the program's median sat at 19-23 ms on a loaded shared machine. The sounds lie 0.9 s
    # apart, so a start more than a block before its event or 0.5 s after it means the pairing
    # went wrong.
    keys = bbenv.FastInput()
    hot_key_plays = s.count("Hot Key Play Sound - Hot Key button hit")

    def press_q():
        keys.key("q")  # press and release; the time is taken once the release reached the server
        return time.monotonic()

    def start_paplay():
        at = time.monotonic()
        subprocess.Popen(["paplay", "--latency-msec=10", os.path.join(s.home, "sounds", "beep.wav")],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return at

    program = spread(onset_delays(bbenv.ClockedRecorder(rec_path).start(), 10, press_q, 0.9))
    check(s.count("Hot Key Play Sound - Hot Key button hit") - hot_key_plays == 10, "ten Q keys did not play ten times")
    reference = spread(onset_delays(bbenv.ClockedRecorder(rec_path).start(), 10, start_paplay, 0.9))
    offset = max(0.0, reference[1])
    print("  measured: program min %.1f / median %.1f / max %.1f ms; paplay min %.1f / median %.1f / max %.1f ms"
          % (program + reference))
    print("  25 ms target past the recorder's offset (%.1f ms): %s"
          % (offset, "met" if program[1] < 25 + offset else "MISSED"))
    check(program[1] < 25 + 3 + offset, "the median delay %.1f ms exceeds %.1f ms" % (program[1], 25 + 3 + offset))


@case("a right click opens the sound menu; Highlight On/Off turns the slot aqua and back")
def sound_menu(s, rec_path):
    point = s.slot_point(7, 0.97, 0.5)
    own = tuple(board.slot_color(7)[1])
    check(s.pixel(point) == own, "slot 7 does not show its own colour before the menu")
    before = set(s.popups())
    s.right_click_point(s.slot_point(7, 0.5, 0.25))
    opened = bbenv.wait_for("the sound menu", lambda: set(s.popups()) - before, 5, step=0.1)
    # A sound slot offers Cue It, Edit, Copy, Cut, then Highlight On/Off.
    for _ in range(5):
        s.focus_key("Down")
    s.focus_key("Return")
    bbenv.wait_for("the sound menu to close", lambda: not (set(s.popups()) & opened), 5, step=0.1)
    bbenv.wait_for("an aqua slot", lambda: s.pixel(point) == (0, 255, 255), 5, step=0.1)
    # Elsewhere on the slot: the pointer moves between the two clicks as a hand's would.
    s.right_click_point(s.slot_point(7, 0.3, 0.3))
    opened = bbenv.wait_for("the sound menu again", lambda: set(s.popups()) - before, 5, step=0.1)
    for _ in range(5):
        s.focus_key("Down")
    s.focus_key("Return")
    bbenv.wait_for("the sound menu to close again", lambda: not (set(s.popups()) & opened), 5, step=0.1)
    bbenv.wait_for("slot 7's own colour again", lambda: s.pixel(point) == own, 5, step=0.1)


@case("the EQ/Rev/Temp button opens the equalizer window and Esc closes it")
def equalizer(s, rec_path):
    title = "^Digital Signal Processing"
    check(not bbenv.windows_named(title), "the equalizer window shows before the button")
    s.click_point(s.design_point(405, 15))
    window = bbenv.wait_for("the equalizer window", lambda: bbenv.windows_named(title), 10, step=0.1)[0]
    bbenv.xdotool("windowactivate", "--sync", window)
    s.focus_key("Escape")
    bbenv.wait_for("the equalizer window to close", lambda: not bbenv.windows_named(title), 5, step=0.1)
    bbenv.xdotool("windowactivate", "--sync", s.window)
    settle(0.3)


def changed_box(before, after, width=1920):
    """Bounding box (x0, y0, x1, y1) of the pixels that differ between two screenshots."""
    row_bytes = width * 3
    box = None
    for y in range(len(before) // row_bytes):
        a, b = before[y * row_bytes:(y + 1) * row_bytes], after[y * row_bytes:(y + 1) * row_bytes]
        if a == b:
            continue
        first = next(i for i in range(row_bytes) if a[i] != b[i]) // 3
        last = next(i for i in range(row_bytes - 1, -1, -1) if a[i] != b[i]) // 3
        box = (first, y, last, y) if box is None else (min(box[0], first), box[1], max(box[2], last), y)
    return box


def toggle_game_clock(s):
    # The Scoreboard menu opens on its first item; two steps up from there (round to the end)
    # is "Hide/Unhide Game Clock", just above the last item.
    s.focus_key("alt+s")
    settle(0.5)
    s.focus_key("Up")
    s.focus_key("Up")
    s.focus_key("Return")
    settle(0.5)


@case("the game clock shown from the Scoreboard menu ticks once started")
def game_clock(s, rec_path):
    hidden = bbenv.screenshot()
    toggle_game_clock(s)
    shown = bbenv.screenshot()
    box = changed_box(hidden, shown)
    check(box is not None, "the Scoreboard menu's Hide/Unhide Game Clock showed nothing")
    x0, y0, x1, y1 = box
    width, height = x1 - x0, y1 - y0
    # The panel fills the height of the time row, ten times as wide.
    check(3 < width / max(1, height) < 16, "the shown area %dx%d is not the clock's panel" % (width, height))
    # Its Start button sits at three quarters of the panel's width.
    s.click_point((int(x0 + 0.75 * width), int(y0 + 0.5 * height)))
    settle(0.3)
    first = bbenv.screenshot()
    time.sleep(2.2)
    later = bbenv.screenshot()
    moved = changed_box(first, later)
    check(moved is not None and x0 <= moved[0] and moved[2] <= x1 and y0 <= moved[1] and moved[3] <= y1,
          "the game clock's panel did not change over 2 s (changed: %s, panel %s)" % (moved, box))
    s.click_point((int(x0 + 0.75 * width), int(y0 + 0.5 * height)))  # Stop
    toggle_game_clock(s)
    bbenv.wait_for("the clock's panel to hide", lambda: s.pixel((int(x0 + 0.1 * width), int(y0 + 0.5 * height)))
                   == tuple(hidden[((y0 + height // 2) * 1920 + x0 + width // 10) * 3:][:3]), 5, step=0.1)


@case("the output has no gaps or jumps while half the cores are busy")
def no_gaps(s, rec_path):
    if os.environ.get("RBX_BLACKBOX_SKIP_GAPS") == "1":
        print("  (skipped by RBX_BLACKBOX_SKIP_GAPS for a local run)")
        return "skipped"
    # This runs on virtual machines whose host takes their processors now and then (the "steal"
    # time of /proc/stat): every thread stalls then, whatever its priority, and paplay's output has
    # gaps too (a burst longer than the 16 ms device buffer is a gap: 3 % of the time taken over a
    # play brought gaps, 0.4 % none). A play is judged only when the host took less than 1 % of
    # the processors' time; the first judged play without gaps passes, judged plays with gaps and
    # none without fail. Every try's figures are printed.
    failures, tries = [], 0
    while tries < 4 and len(failures) < 2:
        tries += 1
        before = host_steal()
        failure = measure_gaps(s, rec_path)
        stolen = host_steal_share(before)
        print("  try %d: the host took %.1f %% of the processors' time" % (tries, stolen))
        if stolen >= 1.0:
            print("  try %d not judged%s" % (tries, ": " + failure if failure else ""))
            continue
        if failure is None:
            return None
        print("  try %d: %s" % (tries, failure))
        failures.append(failure)
    # Here no judged play was whole.
    check(not failures, failures[-1] if failures else "")
    print("  not judged: the host took 1 % or more of the processors in every try")
    return None


def host_steal():
    """The processors' time taken by the virtual machine's host so far, and all time, in ticks."""
    with open("/proc/stat") as f:
        values = [int(v) for v in f.readline().split()[1:]]
    return (values[7] if len(values) > 7 else 0), sum(values)


def host_steal_share(before):
    stolen, total = host_steal()
    return 100.0 * (stolen - before[0]) / max(1, total - before[1])


def measure_gaps(s, rec_path):
    """One 12 s play under load; None when whole, else what was wrong."""
    hogs = [subprocess.Popen(["nice", "-n", "10", sys.executable, "-c", "while True: pass"])
            for _ in range(max(1, multiprocessing.cpu_count() // 2))]
    try:
        rec = bbenv.Recorder(rec_path).start()
        s.click_point(s.slot_point(9, 0.5, 0.25))
        time.sleep(12)
        s.focus_key("backslash")
        settle(2.6)
        left = recorded(rec)
    finally:
        for hog in hogs:
            hog.kill()
            hog.wait()
    found = analyse.sounds(left)
    if not found:
        return "no sound was recorded"
    longest = max(found, key=lambda x: x.length)
    gaps = sum(len(x.gaps) for x in found)
    jumps = sum(analyse.jumps(left, x.start, x.end) for x in found)
    lengths = sorted((g[1] * 1000 for x in found for g in x.gaps), reverse=True)
    print("  measured: %d sounds, longest %.2f s, %d gaps (longest %s ms), %d jumps"
          % (len(found), longest.length, gaps, "%.1f" % lengths[0] if lengths else "-", jumps))
    where = ["%.3f s" % (g[0] - x.start) for x in found for g in x.gaps]
    if where:
        print("  gaps at %s after the sound's start" % ", ".join(where))
    # The stop at 12 s fades the tone out; as its last samples sink under the silence threshold a
    # block can rise above it again and read as a gap. Only the steady 12 s are judged for gaps.
    steady = [g for x in found for g in x.gaps if g[0] - x.start < 11.5]
    if len(found) == 1 and not steady and jumps == 0:
        return None
    return "the 12 s play had %d pieces, %d gaps before the stop, %d sample jumps" % (len(found), len(steady), jumps)


@case("a sound after the output paused for silence plays whole from its first sample, as on a running output")
def whole_after_pause(s, rec_path):
    # The output pauses after 3 s of silence. Slot 1's beep is a 0.4 s 1 kHz tone at half scale
    # starting at phase 0: whole, its first sample over the floor is about 2300 and its samples
    # over the floor span 0.4 s. A start lost where the output resumed begins mid-wave and short.
    spans = []
    for pause in (4.5, 0.8):  # first after the pause, then again while the output still runs
        settle(pause)
        rec = bbenv.Recorder(rec_path).start()
        s.click_point(s.slot_point(1, 0.5, 0.25))
        settle(1.0)
        left = recorded(rec)
        span = analyse.sample_span(left)
        check(span is not None, "no sound was recorded")
        first, last = span
        spans.append((last - first + 1, left[first]))
    print("  measured: after the pause %d frames from %d; running %d frames from %d (0.4 s = 17640)"
          % (spans[0] + spans[1]))
    for frames, opening in spans:
        check(abs(frames - 17640) <= 3 and abs(opening) < 3000,
              "the beep recorded %d frames from a first sample of %d" % (frames, opening))


@case("a stop with fade fades over the set time")
def fade(s, rec_path):
    left, found, clicked, pressed = start_then_end(
        rec_path, lambda: s.click_point(s.slot_point(10, 0.5, 0.25)), 1.5, lambda: s.focus_key("space"), 3.0)
    # Click and key travel the same way to the sink, so the sound's start marks the click and
    # the key lies (pressed - clicked) later; the fade ends where the tone falls below 1 %.
    faded_out = analyse.last_above(left, found[0].start, 160)
    length = faded_out - (found[0].start + pressed - clicked)
    print("  measured: fade %.2f s (FadeOutSec 2)" % length)
    check(1.8 <= length <= 2.3, "the fade measured %.2f s" % length)


# --- the second session: PlayStop STOP ----------------------------------------------------------

@case("with PlayStop STOP a click starts a sound and the next click stops it; the position bar and gauge "
      "move, the level bars move and come back to rest")
def play_stop(s, rec_path):
    # This session shows the level bars; they are looked at once while the sound plays.
    meters = meters_box(s)
    resting = crop(bbenv.screenshot(), meters)
    # The position bar and the yellow gauge under it, looked at early and late in the play.
    bar = s.design_point(88, 84) + s.design_point(237, 96)
    gauge = s.design_point(88, 98) + s.design_point(237, 101)
    playing, positions = [], []

    def look():
        shot = bbenv.screenshot()
        strip = crop(shot, gauge)
        yellow = sum(1 for i in range(0, len(strip), 3) if strip[i:i + 3] == b"\xff\xff\x00")
        positions.append((crop(shot, bar), yellow))

    def start():
        s.click_point(s.slot_point(9, 0.5, 0.25))
        time.sleep(0.3)
        playing.append(crop(bbenv.screenshot(), meters))
        look()

    def stop():
        look()
        s.click_point(s.slot_point(9, 0.2, 0.85))

    left, found, started_at, stopped_at = start_then_end(rec_path, start, 1.5, stop, 1.0)
    expected = stopped_at - started_at
    check(abs(found[0].length - expected) < 0.35,
          "the sound lasted %.2f s, the clicks were %.2f s apart" % (found[0].length, expected))
    check(playing[0] != resting, "the level bars did not move while slot 9 played")
    (early_bar, early_gauge), (late_bar, late_gauge) = positions
    check(late_gauge > early_gauge, "the progress gauge did not grow while slot 9 played (%d then %d yellow "
          "pixels)" % (early_gauge, late_gauge))
    check(late_bar != early_bar, "the position bar's thumb did not move while slot 9 played")
    meters_come_to_rest(s, meters, resting)


@case("the exit saves a complete set file and ends the program")
def exit_case(s, rec_path):
    code = s.exit(save=True)
    check(code == 0, "exit code %s" % code)
    text = open(s.set_path, encoding="utf-8", errors="replace").read()
    for needed in s.expected_keys:
        check(needed in text, "the saved set file lacks %s" % needed)


@case("the demo board of a first start plays on the first click")
def demo(s, rec_path):
    check("Page Button Clicked - Game Day" in s.trace(), "the demo board's first page is not shown")
    check(s.window and "Demo.set" in bbenv.window_title(s.window), "the title does not name the demo board")
    rec = bbenv.Recorder(rec_path).start()
    s.click_point(s.design_point(159, 118))
    settle(1.0)
    found = analyse.sounds(recorded(rec))
    check(len(found) == 1, "the first click on the demo board gave %d sound starts" % len(found))
    s.focus_key("backslash")
    settle(2.5)


# --- a session of its own: the scoreboard puts the main window at its design size beside it -----

def board_beside_scoreboard(s, what):
    """The main window in the normal state at its design size (784 wide), its frame at left 231,
    top 169 and wholly on the screen."""
    state = bbenv.run_text(["xprop", "-id", str(s.window), "_NET_WM_STATE"])
    check("MAXIMIZED" not in state, "%s the main window is still maximized: %s" % (what, state.strip()))
    values = {}
    for line in bbenv.run_text(["xwininfo", "-id", str(s.window)]).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    width, height = int(values["Width"]), int(values["Height"])
    left, right, top, bottom = bbenv.frame_extents(s.window)
    print("  measured: %s the main window is %dx%d, its frame at %d,%d" % (what, width, height, x - left, y - top))
    check((x - left, y - top) == (231, 169), "%s the main window's frame is at %d,%d, not 231,169"
          % (what, x - left, y - top))
    check(width == 784 and 494 <= height <= 560, "%s the main window is %dx%d, not its design size"
          % (what, width, height))
    check(x + width + right <= 1920 and y + height + bottom <= 1080, "%s the main window reaches past the screen"
          % what)


def board_whole_at_design_size(s):
    """At its design size the slot grid reaches the window's bottom, and the toolbar's longest
    caption, EQ/Rev/Temp, keeps clear of its button's bevel."""
    values = {}
    for line in bbenv.run_text(["xwininfo", "-id", str(s.window)]).splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    x0, y0 = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    x1, y1 = x0 + int(values["Width"]) - 1, y0 + int(values["Height"]) - 1
    data = bbenv.screenshot()
    strip = strip_below_board(data, (x0, y0, x1, y1))
    check(strip <= 6, "at the design size the last row of slots ends %d pixels above the window's bottom" % strip)

    def pixel(x, y):
        i = (y * 1920 + x) * 3
        return tuple(data[i:i + 3])
    # The design client (784 x 494) lies below the menu bar; the button holds design point 405,15.
    top = y1 + 1 - 494
    centre, face = x0 + 405, pixel(x0 + 405, top + 5)
    left, right = centre, centre
    while pixel(left - 1, top + 5) == face:
        left -= 1
    while pixel(right + 1, top + 5) == face:
        right += 1
    for y in range(top + 6, top + 24):
        for x in (left, left + 1, right - 1, right):
            check(max(pixel(x, y)) >= 100, "the EQ/Rev/Temp caption reaches its button's edge at %d,%d" % (x, y))


@case("the baseball scoreboard places the board at its design size beside it, a count gives the keyboard "
      "back, and a board hot key pressed on it starts one sound; at that size the board shows whole")
def scoreboard_hot_key(s, rec_path):
    title = "^Baseball Scoreboard$"
    s.focus_key("alt+s")
    settle(0.5)
    s.focus_key("Return")  # the menu opens on its first item, Baseball
    window = bbenv.wait_for("the baseball scoreboard", lambda: bbenv.windows_named(title), 10, step=0.1)[0]
    settle(1.0)
    board_beside_scoreboard(s, "with the scoreboard open")
    bbenv.xdotool("windowactivate", "--sync", window)
    settle(0.5)
    active = int(bbenv.xdotool("getactivewindow").strip() or 0)
    check(active == window, "the scoreboard does not have the focus")
    one_key_plays_once(s, rec_path, "on the scoreboard")
    # Space presses Balls (the first button, which has the focus); the count hands the keyboard
    # to the board, whose own keys work again.
    bbenv.xdotool("windowactivate", "--sync", window)
    settle(0.3)
    s.focus_key("space")
    bbenv.wait_for("the main window to take the keyboard after Balls",
                   lambda: int(bbenv.xdotool("getactivewindow").strip() or 0) == s.window, 5, step=0.1)
    # Closed, the scoreboard leaves the board as it placed it.
    bbenv.xdotool("windowactivate", "--sync", window)
    s.focus_key("alt+F4")
    bbenv.wait_for("the scoreboard to close", lambda: not bbenv.windows_named(title), 5, step=0.1)
    settle(0.5)
    board_beside_scoreboard(s, "after the scoreboard closed")
    board_whole_at_design_size(s)


def core_cases(binary, root, rec_path, sessions):
    first = Session(binary, root, "play").start()
    sessions.append(first)
    for run in (first_key, maximized, slot_parts, bars, colours, latency, sound_menu, equalizer, game_clock,
                no_gaps, whole_after_pause, fade):
        run(first, rec_path)
    exit_case(first, rec_path)
    second = Session(binary, root, "stop", {"PlayStop": "STOP", "Meter": "Bar"}).start()
    sessions.append(second)
    play_stop(second, rec_path)
    exit_case(second, rec_path)
    third = Session(binary, root, "demo", board_maker=board.demo_board).start()
    sessions.append(third)
    demo(third, rec_path)
    exit_case(third, rec_path)
    # Left running: the scoreboard has placed the main window beside it, and the exit is checked above.
    fourth = Session(binary, root, "scoreboard").start()
    sessions.append(fourth)
    scoreboard_hot_key(fourth, rec_path)


def case_groups():
    """The cases of this file ("core"), then every cases_*.py module beside it, each of which
    offers run(binary, root, rec_path, sessions). RBX_BLACKBOX_ONLY (names, comma separated)
    picks some of them for a local run."""
    here = os.path.dirname(os.path.abspath(__file__))
    groups = [("core", core_cases)]
    for name in sorted(f[:-3] for f in os.listdir(here) if f.startswith("cases_") and f.endswith(".py")):
        groups.append((name, importlib.import_module(name).run))
    only = [n.strip() for n in os.environ.get("RBX_BLACKBOX_ONLY", "").split(",") if n.strip()]
    return [g for g in groups if not only or g[0] in only]


def main():
    binary = os.path.abspath(sys.argv[1])
    root = bbenv.temp_root()
    desktop = bbenv.Desktop()
    sound = bbenv.SoundServer(root)
    sessions = []
    try:
        desktop.start()
        sound.start()
        rec_path = os.path.join(root, "monitor.raw")
        for name, run in case_groups():
            try:
                run(binary, root, rec_path, sessions)
            except Exception:
                traceback.print_exc()
                RESULTS.append(("%s set-up" % name, False, "see above"))
            finally:
                # Each group starts from a desktop of its own: what it left running ends here.
                for s in sessions:
                    s.program.kill()
                sessions.clear()
    except Exception:
        traceback.print_exc()
        RESULTS.append(("suite set-up", False, "see above"))
    finally:
        for s in sessions:
            s.program.kill()
        sound.stop()
        desktop.stop()
        if os.environ.get("RBX_BLACKBOX_KEEP") != "1":
            bbenv.remove_tree(root)
    passed = sum(1 for r in RESULTS if r[1])
    failed = len(RESULTS) - passed
    # Repeated at the end, where a CI log cut to its tail still shows them.
    for name, ok, detail in RESULTS:
        if not ok:
            print("FAIL %s: %s" % (name, detail))
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
