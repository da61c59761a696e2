#!/usr/bin/env python3
"""Fails when a catalogue in translations/ lags behind the sources: a text
marked for translation that no catalogue has yet, one still unfinished, or
one the sources no longer show.  Runs lupdate on copies, so the sources stay
as they are.

    translations_current.py LUPDATE CMAKE GENERATOR PROJECT.cmake

GENERATOR is Qt's script that turns the build's lupdate project into the
JSON lupdate reads.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    """(context, source, comment) -> (translation, whether finished)."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            t = m.find("translation")
            finished = t is not None and t.get("type") not in ("unfinished", "vanished", "obsolete") and (t.text or m.find("translation/numerusform") is not None)
            found[(name, m.findtext("source"), m.findtext("comment"))] = finished
    return found


lupdate, cmake, generator, build_project = sys.argv[1:5]
work = tempfile.mkdtemp()
subprocess.run([cmake, "-DIN_FILE=" + build_project, "-DOUT_FILE=" + os.path.join(work, "sources.json"),
                "-P", generator], check=True)
with open(os.path.join(work, "sources.json")) as f:
    lupdate_project = json.load(f)
copies = []
for ts in lupdate_project["translations"]:
    copy = os.path.join(work, os.path.basename(ts))
    shutil.copy(ts, copy)
    copies.append((ts, copy))
lupdate_project["translations"] = [c for _, c in copies]
with open(os.path.join(work, "project.json"), "w") as f:
    json.dump(lupdate_project, f)
subprocess.run([lupdate, "-project", os.path.join(work, "project.json"), "-no-obsolete", "-silent"], check=True)

problems = 0
for ts, copy in copies:
    kept, wanted = messages(ts), messages(copy)
    for key in sorted(set(wanted) - set(kept), key=str):
        print("%s: not in the catalogue: %s: %r" % (os.path.basename(ts), key[0], key[1]))
        problems += 1
    for key in sorted(set(kept) - set(wanted), key=str):
        print("%s: no longer in the sources: %s: %r" % (os.path.basename(ts), key[0], key[1]))
        problems += 1
    for key in sorted((k for k in set(kept) & set(wanted) if not kept[k]), key=str):
        print("%s: not translated: %s: %r" % (os.path.basename(ts), key[0], key[1]))
        problems += 1
shutil.rmtree(work)
if problems:
    print("Run `ninja update_translations` in the build and translate what it adds (Qt Linguist).")
sys.exit(1 if problems else 0)
