"""A host's writes of the learner's file, from a process of its own while the tool follows the file.

    following_writer.py PROGRESS WRITES BASELINE_MARK DONE_MARK VERSION.dat...

Writes the versions in their order, each for an equal share of the WRITES writes, the last one
last: by a new file renamed over the old one, and in place
(emptied, then written in two pieces with a pause between). Every fiftieth write, one in place, it
pauses between the pieces for longer than the follower's quiet moment, so that the follower meets a
file caught in the middle of a write; twenty-five writes later it pauses after a whole one, long
enough for a reload. BASELINE_MARK is made after a fifth of the writes and DONE_MARK after the last.
"""
import os
import sys
import time

progress, writes, baseline_mark, done_mark = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
versions = [open(path, "rb").read() for path in sys.argv[5:]]

for step in range(1, writes + 1):
    content = versions[(step - 1) * len(versions) // writes]
    if step % 2:
        with open(progress + ".new", "wb") as new:
            new.write(content)
        os.rename(progress + ".new", progress)
    else:
        with open(progress, "r+b") as same:
            same.truncate(0)
            same.flush()
            half = len(content) // 2
            same.write(content[:half])
            same.flush()
            time.sleep(0.25 if step % 50 == 0 else 0.003)
            same.write(content[half:])
    if step % 50 == 25:
        time.sleep(0.25)
    if step == writes // 5:
        open(baseline_mark, "w").close()
open(done_mark, "w").close()
