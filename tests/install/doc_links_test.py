#!/usr/bin/env python3
"""The README's and doc/'s links within the source: every file linked to is there, and every
#anchor is a heading of the page it points into (as GitHub makes anchors from headings), so that
what moved to doc/ is still found from the README.
    doc_links_test.py SOURCE"""
import os
import re
import sys

source = sys.argv[1]
pages = ["README.md"] + sorted(
    os.path.join("doc", name) for name in os.listdir(os.path.join(source, "doc")) if name.endswith(".md"))
link = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")


def anchors(path):
    found = set()
    in_code = False
    with open(path, encoding="utf-8") as page:
        for line in page:
            if line.startswith("```"):
                in_code = not in_code
            elif not in_code and line.startswith("#"):
                title = line.lstrip("#").strip().lower()
                found.add(re.sub(r"[^\w\- ]", "", title).replace(" ", "-"))
    return found


failures = []
doc_links = 0
for page in pages:
    with open(os.path.join(source, page), encoding="utf-8") as text:
        targets = link.findall(re.sub(r"```.*?```", "", text.read(), flags=re.S))
    for target in targets:
        if re.match(r"[a-z]+:", target):
            continue  # another site's page
        path, _, anchor = target.partition("#")
        resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
        if resolved.startswith("doc" + os.sep):
            doc_links += 1
        full = os.path.join(source, resolved)
        if not os.path.exists(full):
            failures.append(f"{page}: {target}: no file {resolved}")
        elif anchor and anchor not in anchors(full):
            failures.append(f"{page}: {target}: no heading #{anchor} in {resolved}")
if doc_links == 0:
    failures.append("README.md links to nothing under doc/")
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
