"""Black-box cases for sounds on slow storage: the board's sounds sit in a folder where every open
and every read waits a few milliseconds (a network share, a USB stick, a disk waking up), made by
the slow-storage shim preloaded into the program (tests/blackbox/slowstorage). At each delay the
first press (a hot key, or at every other delay a click) on a WAV, an MP3, an OGG, a FLAC and a
WMA must be heard, the right tone and no error box, while the window goes on answering; from 25 ms
per read a WAV, an MP3, a WMA and an MP3 with a 3 MB cover picture are pressed a second time once
their first sound has ended, and the same four on a local disk (a program run without the shim)
give the figures to set beside them; the cover MP3 must be heard with every core busy.
Last, a share where looking at a file's name waits too, with a sound playing or leaving: a cross
fade (PlayStop on STOP) to a sound still waiting for its file fades the old sound out and brings
the new one in; in Multi-Play a sound whose file comes during a pause stays silent until the
resume; STOP takes back a sound still waiting for its file; a file storage never delivers is
refused with the file-open error after the program's wait, the window answering all along; Exit
while a start waits ends the program promptly, with no sound. Each run on slow storage ends by
checking from the shim's call log that the window's thread made no call on a sound file. One
program run per delay; a NAME.hold file beside a sound holds its file back until the case removes it.
RBX_SLOW_DELAYS (ms, comma separated) picks other delays for a local run."""
import multiprocessing
import os
import subprocess
import sys
import time

import analyse
import bbenv
import board
from cases import case, check, settle
from cases_playmodes import PAUSE_X, STOP_X, Timeline, button, heard, unheard
from cases_slowfiles import PingProbe
from session import Session

DELAYS_MS = [int(v) for v in os.environ.get("RBX_SLOW_DELAYS", "5,25,100").split(",") if v.strip()]
# slot: (file type, tone in Hz, hot key); each tone its own, so the recording tells which file played
FORMATS = {1: ("wav", 440, "q"), 2: ("mp3", 550, "w"), 3: ("ogg", 660, "e"), 4: ("flac", 770, "r"),
           5: ("wma", 880, "t")}
ENCODERS = {"mp3": ["-c:a", "libmp3lame", "-b:a", "192k"], "ogg": ["-c:a", "libvorbis", "-q:a", "5"],
            "flac": ["-c:a", "flac"], "wma": ["-c:a", "wmav2", "-b:a", "128k"]}
COVER_SLOT, COVER_HZ = 6, 990
# From this delay on, the kinds pressed a second time (and pressed at all on a local disk).
SECOND_PRESS_MS = 25
SECOND_KINDS = ("wav", "mp3", "wma", "cover mp3")
# The share where a look at a file's name waits as well (ms per read, ms per look).
SHARE_MS, SHARE_STAT_MS = 25, 100
CROSS_FADE_SECONDS = 2.0
SHARE_OPTIONS = {"PlayStop": "STOP", "CrossFade": "YES", "CrossFadeSec": CROSS_FADE_SECONDS}
# On the share: a long sound on the local disk that plays while another waits for its file, the
# slots a cross fade and a pause go to, each held back until the case lets it go.
PLAYING_SLOT, FADE_TO_SLOT, PAUSED_SLOT = 2, 3, 4
PLAYING_HZ, FADE_TO_HZ, PAUSED_HZ = 330, 495, 605
# Slots held back likewise: the one STOP takes back, the witness let go with it, the one waiting
# when Exit is asked, and one never let go.
CANCEL_SLOT, WITNESS_SLOT, EXIT_SLOT, GONE_SLOT = 7, 8, 9, 10
CANCEL_HZ, WITNESS_HZ = 1320, 1100
TONE_SECONDS = 1.0
MULTI_PLAY_X = 316  # the tool bar's Multi-Play button, by its design x
# A good file must sound well inside the program's own limit for a file storage does not deliver.
SOUND_BOUND = 15
STALL_BOUND = 0.05
# Where the shim notes the calls made on the folder's files, and on which thread.
CALLS_LOG = "slow-calls.txt"
# What a file storage never delivers is refused with, once the program stops waiting (10 s).
FILE_OPEN_ERROR = "BASS Error (2):  can not open the file"


def encoded(wav, kind, extra=()):
    if kind == "wav":
        return wav
    path = wav[:-4] + "." + kind
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", wav] + list(extra) + ENCODERS[kind] + [path], check=True,
                   timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def cover_mp3(sounds):
    """A tone carrying a 2900x2900 picture of about 3 MB in its tag, as bought or ripped music does
    (noise keeps the JPEG from shrinking)."""
    picture = os.path.join(sounds, "..", "cover.jpg")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=2900x2900,noise=alls=20:allf=t",
                    "-frames:v", "1", "-q:v", "4", picture], check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wav = board.tone(os.path.join(sounds, "cover.wav"), TONE_SECONDS, COVER_HZ)
    path = os.path.join(sounds, "cover.mp3")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", wav, "-i", picture, "-map", "0", "-map", "1", "-c:a",
                    "libmp3lame", "-c:v", "copy", "-id3v2_version", "3", "-disposition:v", "attached_pic", path],
                   check=True, timeout=120, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.remove(wav)
    print("  cover MP3: %.1f MB, picture %.1f MB" % (os.path.getsize(path) / 1e6, os.path.getsize(picture) / 1e6))
    return path


def held(path):
    """Storage holds back the file's opens while its .hold file lies beside it."""
    open(path + ".hold", "w").close()
    return path


def slow_board(home, cover):
    """Group A page 1: the five types on slots 1-5 on hot keys Q, W, E, R, T; with `cover`, the
    cover MP3 on slot 6."""
    sounds = os.path.join(home, "sounds")
    os.makedirs(sounds, exist_ok=True)
    cells = {}
    for slot, (kind, hz, key) in FORMATS.items():
        wav = board.tone(os.path.join(sounds, "tone%d.wav" % hz), TONE_SECONDS, hz)
        path = encoded(wav, kind)
        if path != wav:
            os.remove(wav)
        cells[slot] = {"caption": kind.upper(), "file": path, "hotkey": "0" + key.upper()}
    if cover:
        cells[COVER_SLOT] = {"caption": "Cover", "file": cover_mp3(sounds)}
    return board_file(home, cells)


def share_board(home):
    """Group A page 1 for the share: the WAV on slot 1 (hot key Q); a 20 s tone on the local disk
    on slot 2; held WAVs on slots 3, 4 and 7 (long, so any part of them heard shows) to 10."""
    sounds = os.path.join(home, "sounds")
    local = os.path.join(home, "local")
    os.makedirs(sounds, exist_ok=True)
    os.makedirs(local, exist_ok=True)
    kind, hz, key = FORMATS[1]
    cells = {1: {"caption": "WAV", "file": board.tone(os.path.join(sounds, "tone%d.wav" % hz), TONE_SECONDS, hz),
                 "hotkey": "0" + key.upper()},
             # Below full size, so that with another tone it stays short of clipping.
             PLAYING_SLOT: {"caption": "Playing", "file": board.tone(os.path.join(local, "playing.wav"), 20,
                                                                      PLAYING_HZ, volume=0.4), "time": "00:20"}}
    for slot, hz, seconds in ((FADE_TO_SLOT, FADE_TO_HZ, 6.0), (PAUSED_SLOT, PAUSED_HZ, 6.0),
                              (CANCEL_SLOT, CANCEL_HZ, 3.0), (WITNESS_SLOT, WITNESS_HZ, TONE_SECONDS),
                              (EXIT_SLOT, CANCEL_HZ, 3.0), (GONE_SLOT, CANCEL_HZ, 3.0)):
        path = held(board.tone(os.path.join(sounds, "held%d.wav" % slot), seconds, hz))
        cells[slot] = {"caption": "Held %d" % slot, "file": path, "time": "00:%02d" % seconds}
    return board_file(home, cells)


def board_file(home, cells):
    # Last changed an hour ago, as a show's files were: a file changed moments ago is read afresh
    # at every open, since a rewrite that quick may not show in its times.
    hour_ago = time.time() - 3600
    for slot, cell in cells.items():
        cell["color"] = board.slot_color(slot)[0]
        os.utime(cell["file"], (hour_ago, hour_ago))
    set_path = os.path.join(home, "Slow.set")
    board.write_ini(set_path, [("Main", [("CreatedBy", "Rallybox"), ("Personalization", "")]),
                               board.page_section(1, 1, "Slow", cells)])
    return set_path


def shim():
    found = os.environ.get("RBX_SLOWSTORAGE")
    if not found:
        found = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "RelWithDebInfo", "tests",
                             "blackbox", "slowstorage", "librbx_slowstorage.so")
    check(os.path.isfile(found), "no slow-storage shim at %s: build the tests first" % found)
    return os.path.abspath(found)


def refusal(s):
    """The last engine error the trace tells, for a failure's message."""
    lines = [line for line in s.trace().splitlines() if "BASS Error" in line]
    return lines[-1].strip() if lines else "(none in the trace)"


def no_box(s, what):
    if s.box("Error"):
        told = refusal(s)
        s.answer("Error", "Return")
        raise AssertionError("an error box came %s: %s" % (what, told))


def recording(rec):
    with open(rec.path, "rb") as f:
        return analyse.left_channel(f.read())


def wait_heard(s, rec, what):
    """Waits until the recording holds a whole sound (one followed by silence); fails at once on an
    error box. Returns the sound."""
    def heard():
        no_box(s, "instead of the %s" % what)
        left = recording(rec)
        found = analyse.sounds(left)
        return found[0] if found and found[0].end + 0.2 < len(left) / analyse.RATE else None
    return bbenv.wait_for("the %s to be heard" % what, heard, SOUND_BOUND, step=0.2)


def right_tone(left, sound, hz, what):
    # Judged on its cleanest 50 ms: a loaded machine's output gaps spoil some stretches, while
    # another file's tone leaves no stretch near its own.
    starts = [sound.start + 0.02 + 0.1 * i for i in range(int((sound.length - 0.09) / 0.1) + 1)]
    residue = min([analyse.residue_db(left, start, start + 0.05, hz) for start in starts
                   if analyse.rms(left, start, start + 0.05) > analyse.SILENT] or [0])
    check(residue < -15, "the sound heard for the %s is not its %d Hz tone (%.0f dB of other sound)"
          % (what, hz, residue))


# (kind, ms per read or LOCAL or SHARE, 1 or 2 for the first or second press):
# (press-to-sound time, longest window stall) in seconds.
FIGURES = {}
LOCAL, SHARE = "local", "share"


def timed_press(s, rec_path, press, hz, what, figure):
    """Presses once and waits for the sound: the right tone must come with no box. Keeps the
    press-to-sound time and the longest ping answer while it waited (seconds) as FIGURES[figure]."""
    probe = PingProbe(s.window, s.program.proc.pid).start()
    rec = bbenv.ClockedRecorder(rec_path).start()
    try:
        settle(0.3)
        pressed = time.monotonic()
        press()
        sound = wait_heard(s, rec, what)
    finally:
        answers = probe.stop()
        left = analyse.left_channel(rec.stop())
    started = rec.origin() + sound.start
    idle = max([delay for sent, delay in answers if sent + delay < pressed] or [0])
    stall = max([delay for sent, delay in answers if sent + delay >= pressed and sent <= started] or [0])
    gaps = ", ".join("%.0f ms at %.2f s" % (length * 1000, at - sound.start) for at, length in sound.gaps)
    print("  measured (%s): sound %.0f ms after the press, %.2f s long; longest ping answer %.0f ms while it "
          "waited, run-queue waits left out (%.0f ms before the press, %d pings); gaps: %s"
          % (what, (started - pressed) * 1000, sound.length, stall * 1000, idle * 1000, len(answers), gaps or "none"))
    FIGURES[figure] = (started - pressed, stall)
    right_tone(left, sound, hz, what)
    check(abs(sound.length - TONE_SECONDS) < 0.15, "the %s came in pieces: %.2f s of its %.0f s unbroken"
          % (what, sound.length, TONE_SECONDS))
    check(stall < STALL_BOUND, "the window's thread stalled %.0f ms while the %s waited" % (stall * 1000, what))


# Slot: (kind, tone, hot key), the cover MP3 with no hot key.
KINDS = {**FORMATS, COVER_SLOT: ("cover mp3", COVER_HZ, None)}


def press_case(place, slot, by_click):
    """The first press by hot key, or (by_click) by a click on the slot: the two reach the file by
    paths of their own. From SECOND_PRESS_MS and on the local disk the kinds of SECOND_KINDS are
    pressed again once the first sound has ended: a file opened once must not cost its storage again."""
    kind, hz, key = KINDS[slot]
    by_click = by_click or key is None
    again = kind in SECOND_KINDS and (place == LOCAL or place >= SECOND_PRESS_MS)
    named = {"mp3": "an MP3", "ogg": "an OGG", "cover mp3": "an MP3 with a 3 MB cover picture"}.get(
        kind, "a " + kind.upper())
    storage = "a local disk" if place == LOCAL else "storage answering in %d ms" % place
    where = "on a local disk" if place == LOCAL else "at %d ms per read" % place

    @case("a %s %s on %s on %s %s heard, with no box"
          % ("first and a second" if again else "first", "click" if by_click else "hot key", named, storage,
             "are each" if again else "is"))
    def run(s, rec_path):
        press = (lambda: click(s, slot)) if by_click else (lambda: bbenv.FastInput().key(key))
        for n in (1, 2) if again else (1,):
            timed_press(s, rec_path, press, hz, "%s press, %s %s" % (("first", "second")[n - 1], kind.upper(), where),
                        (kind, place, n))
        if again and place != LOCAL and place >= 100:
            first, second = FIGURES[(kind, place, 1)][0], FIGURES[(kind, place, 2)][0]
            check(second < first - 0.1, "the second press on the %s %s took %.0f ms against the first's %.0f ms: "
                  "its bytes were read from storage again" % (kind.upper(), where, second * 1000, first * 1000))
    return run


def busy_cores():
    # Niced, as the output-gap case's: the cores are busy, the program's threads still come first.
    return [subprocess.Popen(["nice", "-n", "10", sys.executable, "-c", "while True: pass"])
            for _ in range(multiprocessing.cpu_count())]


def cover_case(ms):
    @case("a first click on an MP3 with a 3 MB cover picture, at %d ms per read and every core busy, is heard" % ms)
    def run(s, rec_path):
        hogs = busy_cores()
        try:
            timed_press(s, rec_path, lambda: click(s, COVER_SLOT), COVER_HZ, "cover MP3 at %d ms per read" % ms,
                        ("cover mp3", ms, 1))
        finally:
            for hog in hogs:
                hog.kill()
                hog.wait()
    return run


def click(s, slot):
    bbenv.FastInput().click(*s.slot_point(slot, 0.5, 0.25))


def held_file(s, slot):
    return os.path.join(s.home, "sounds", "held%d.wav" % slot)


def let_go(s, slot):
    os.remove(held_file(s, slot) + ".hold")


def quiet(t, act, start, end, what):
    """Nothing at all sounds from `start` to `end` seconds after the act."""
    at = t.origin + t.acts[act] - t.acts[0]
    peak = max(analyse.block_peaks(t.left[int((at + start) * analyse.RATE):int((at + end) * analyse.RATE)]) or [0])
    check(peak < analyse.SILENT, "%s: a sound peaking at %d was heard" % (what, peak))


@case("a cross fade (PlayStop on STOP) to a sound still waiting for its file fades the playing sound out and "
      "brings the new one in once its file opens, with no box")
def cross_fade_to_waiting(s, rec_path):
    t = Timeline(rec_path)
    t.act(lambda: click(s, PLAYING_SLOT))
    time.sleep(1.0)
    fade = t.act(lambda: click(s, FADE_TO_SLOT))
    time.sleep(0.6)
    came = t.act(lambda: let_go(s, FADE_TO_SLOT))
    time.sleep(CROSS_FADE_SECONDS + 0.4)
    no_box(s, "in the cross fade")
    t.stop()
    s.click_point(button(s, STOP_X))
    # The old sound's volume falls in a straight line over the fade: still clearly there three
    # quarters of the way through, gone after it. Cut dead, it would be gone at once.
    levels = [heard(t, fade, -0.3, PLAYING_HZ, "before the click")]
    for part in (0.15, 0.45, 0.75):
        levels.append(heard(t, fade, part * CROSS_FADE_SECONDS - 0.1, PLAYING_HZ,
                            "%.0f%% through the cross fade" % (part * 100)))
    print("  measured: the outgoing tone at %s" % ", ".join("%.0f" % level for level in levels))
    check(all(a > b for a, b in zip(levels, levels[1:])), "the outgoing tone did not fall through the cross fade")
    unheard(t, fade, CROSS_FADE_SECONDS + 0.2, PLAYING_HZ, "after the cross fade")
    heard(t, came, 0.6, FADE_TO_HZ, "once the new sound's file came")
    heard(t, fade, CROSS_FADE_SECONDS + 0.2, FADE_TO_HZ, "after the cross fade")


@case("with Multi-Play, a sound pressed before Pause whose file comes during the pause stays silent; the resume "
      "brings it in with the sound that played")
def pause_while_waiting(s, rec_path):
    ons = s.count("MultiPlay is ON")
    s.click_point(button(s, MULTI_PLAY_X))
    bbenv.wait_for("Multi-Play to be on", lambda: s.count("MultiPlay is ON") > ons, 10)
    t = Timeline(rec_path)
    t.act(lambda: click(s, PLAYING_SLOT))
    time.sleep(1.0)
    t.act(lambda: click(s, PAUSED_SLOT))
    time.sleep(0.4)
    pause = t.act(lambda: s.click_point(button(s, PAUSE_X)))
    time.sleep(0.3)
    let_go(s, PAUSED_SLOT)
    time.sleep(1.7)
    resume = t.act(lambda: s.click_point(button(s, PAUSE_X)))
    time.sleep(1.0)
    no_box(s, "in the pause")
    t.stop()
    s.click_point(button(s, STOP_X))
    heard(t, pause, -0.3, PLAYING_HZ, "before the pause")
    quiet(t, pause, 0.2, 1.9, "during the pause")
    heard(t, resume, 0.4, PLAYING_HZ, "after the resume")
    heard(t, resume, 0.4, PAUSED_HZ, "after the resume")


@case("STOP takes back a sound still waiting for its file: nothing of it is heard once the file comes")
def stop_takes_back(s, rec_path):
    stops = s.count("Stop Button hit")
    rec = bbenv.ClockedRecorder(rec_path).start()
    try:
        settle(0.3)
        click(s, CANCEL_SLOT)
        settle(0.5)
        no_box(s, "while the start waited for its file")
        s.click_point(button(s, STOP_X))
        settle(0.3)
        # The witness, held alike and let go with it, tells when the taken-back file has come; in
        # Multi-Play its press stops nothing, so a sound STOP left would be heard beside it.
        click(s, WITNESS_SLOT)
        settle(0.3)
        let_go(s, CANCEL_SLOT)
        let_go(s, WITNESS_SLOT)
        wait_heard(s, rec, "witness slot's sound")
        settle(1.0)
        no_box(s, "after the files came")
    finally:
        left = analyse.left_channel(rec.stop())
    found = analyse.sounds(left)
    print("  measured: %d sounds, %s" % (len(found), ", ".join("%.2f s long" % f.length for f in found)))
    check(s.count("Stop Button hit") == stops + 1, "the STOP button took no click")
    check(len(found) == 1 and abs(found[0].length - TONE_SECONDS) < 0.15,
          "the slot STOP took back was heard: %d sounds, %s" % (len(found), [round(f.length, 2) for f in found]))
    right_tone(left, found[0], WITNESS_HZ, "witness slot")


@case("on a share where a look at a file waits too, a file storage never delivers is refused after the program's "
      "10 s with the file-open error, the window answering; a press after it is heard")
def never_delivered(s, rec_path):
    errors = s.count(FILE_OPEN_ERROR)
    probe = PingProbe(s.window, s.program.proc.pid).start()
    try:
        settle(0.3)
        clicked = time.monotonic()
        click(s, GONE_SLOT)
        bbenv.wait_for("the error box for the file never delivered", lambda: s.box("Error"), 30, step=0.05)
        boxed = time.monotonic() - clicked
    finally:
        answers = probe.stop()
    stall = max([delay for sent, delay in answers if sent + delay >= clicked and sent <= clicked + boxed] or [0])
    told = refusal(s)
    s.answer("Error", "Return")
    print("  measured: error box %.1f s after the click; longest ping answer %.0f ms while it waited (%d pings)"
          % (boxed, stall * 1000, len(answers)))
    check(s.count(FILE_OPEN_ERROR) == errors + 1, "the file was refused with '%s', not '%s'" % (told, FILE_OPEN_ERROR))
    check(10 <= boxed < 13, "the refusal came %.1f s after the click, not once the program's 10 s were up" % boxed)
    check(stall < STALL_BOUND, "the window's thread stalled %.0f ms while the file was waited for" % (stall * 1000))
    kind, hz, key = FORMATS[1]
    bbenv.xdotool("windowactivate", "--sync", s.window)
    timed_press(s, rec_path, lambda: bbenv.FastInput().key(key), hz, "WAV on the share after the refusal",
                (kind, SHARE, 1))


@case("Exit while a start waits for its file ends the program promptly, with no sound")
def exit_while_waiting(s, rec_path):
    rec = bbenv.Recorder(rec_path).start()
    try:
        settle(0.3)
        click(s, EXIT_SLOT)
        settle(0.5)
        no_box(s, "while the start waited for its file")
        asked = time.monotonic()
        code = s.exit(save=False, seconds=20)
        took = time.monotonic() - asked
        settle(0.5)
    finally:
        # A program still waiting for its files may go on once they come.
        for slot in (FADE_TO_SLOT, PAUSED_SLOT, CANCEL_SLOT, WITNESS_SLOT, EXIT_SLOT, GONE_SLOT):
            if os.path.exists(held_file(s, slot) + ".hold"):
                let_go(s, slot)
        left = analyse.left_channel(rec.stop())
    found = analyse.sounds(left)
    print("  measured: exit took %.1f s, %d sounds" % (took, len(found)))
    check(code == 0, "the exit ended with code %s" % code)
    check(took < 5, "the exit took %.1f s" % took)
    check(not found, "the waiting sound was heard on the way out")


def untouched_case(where):
    @case("the window's thread made no call on a sound file %s" % where)
    def run(s, rec_path):
        # The shim's own note of each call (open, read, stat and the rest) and of its thread is
        # exact where a stall measure is not: a look at a file delays a ping answer only as much
        # as the share makes it wait, which at a few ms is lost among the answers.
        with open(os.path.join(s.home, CALLS_LOG)) as f:
            calls = f.read().splitlines()
        window = [line for line in calls if line.startswith("main ")]
        print("  measured: %d calls on the sound files, %d of them on the window's thread" % (len(calls), len(window)))
        check(not window, "the window's thread made %d calls on sound files, first: %s" % (len(window), window[:3]))
    return run


def print_figures():
    kinds = [kind for kind, _, _ in KINDS.values()]
    columns = [(place, n) for place in DELAYS_MS + [LOCAL] for n in (1, 2)
               if any((kind, place, n) in FIGURES for kind in kinds)]
    print("  press to sound / longest window stall (ms): the first press and, once its sound has ended, the second;")
    print("  by hot key or click as the cases say; the 5 ms cover with every core busy; local: no slow storage")
    print("  %-10s" % "" + "".join("%14s" % ("%s %s" % ("local" if place == LOCAL else "%d ms" % place,
                                                         ("1st", "2nd")[n - 1])) for place, n in columns))
    for kind in kinds:
        cells = [FIGURES.get((kind, place, n)) for place, n in columns]
        if any(cells):
            print("  %-10s" % kind + "".join("%14s" % ("%.0f / %.0f" % (c[0] * 1000, c[1] * 1000) if c else "-")
                                             for c in cells))
    share = FIGURES.get(("wav", SHARE, 1))
    if share:
        print("  wav on the share (%d ms per read, %d ms per look at a name), after a refusal: %.0f / %.0f"
              % (SHARE_MS, SHARE_STAT_MS, share[0] * 1000, share[1] * 1000))


def slow_session(binary, root, sessions, name, env, maker, options=None):
    s = Session(binary, root, name, options, env=env, board_maker=maker)
    sessions.append(s)
    return s.start()


def run(binary, root, rec_path, sessions):
    library = shim()
    for i, ms in enumerate(DELAYS_MS):
        name = "slow-storage-%dms" % ms
        env = {"LD_PRELOAD": library, "RBX_SLOW_DIR": os.path.join(root, name, "sounds"), "RBX_SLOW_MS": str(ms),
               "RBX_SLOW_LOG": os.path.join(root, name, CALLS_LOG)}
        s = slow_session(binary, root, sessions, name, env, lambda home: slow_board(home, True))
        for slot in FORMATS:
            press_case(ms, slot, by_click=i % 2 == 1)(s, rec_path)
        if i == 0:
            cover_case(ms)(s, rec_path)
        elif ms >= SECOND_PRESS_MS:
            press_case(ms, COVER_SLOT, by_click=True)(s, rec_path)
        untouched_case("at %d ms per read" % ms)(s, rec_path)
        s.program.kill()
    # The same files on the local disk, the shim not loaded at all: what a press costs with no share.
    s = slow_session(binary, root, sessions, "local-disk", None, lambda home: slow_board(home, True))
    for slot, (kind, _, _) in KINDS.items():
        if kind in SECOND_KINDS:
            press_case(LOCAL, slot, by_click=True)(s, rec_path)
    s.program.kill()
    name = "slow-share"
    env = {"LD_PRELOAD": library, "RBX_SLOW_DIR": os.path.join(root, name, "sounds"), "RBX_SLOW_MS": str(SHARE_MS),
           "RBX_SLOW_STAT_MS": str(SHARE_STAT_MS), "RBX_SLOW_LOG": os.path.join(root, name, CALLS_LOG)}
    s = slow_session(binary, root, sessions, name, env, share_board, SHARE_OPTIONS)
    for run_case in (cross_fade_to_waiting, pause_while_waiting, stop_takes_back, never_delivered,
                     exit_while_waiting, untouched_case("on the share")):
        run_case(s, rec_path)
    s.program.kill()
    print_figures()
