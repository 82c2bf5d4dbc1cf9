#!/usr/bin/env python3
"""Reads a handicap board back with Python's own HTML parser and prints what a reader finds, one
line a finding, for the unit test to compare: the document's language and character set, the
titles, the caption, the letter links, the column headers, each row's cells in order, each
chart's marks oldest first (x counted, o not) and their heights, and the most elements a body row
holds. Lines starting with "error" are faults: an element closed out of order or never closed, a
header cell without its scope, a script, a reference to anything outside the page, an id given
twice or a link to an id the page lacks."""
import re
import sys
from html.parser import HTMLParser

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source",
        "track", "wbr"}
OUTSIDE = ("http:", "https:", "//", "url(", "@import")


class Board(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.lines = [], []
        self.cells = None      # the texts of the row being read
        self.text = None       # the text of the cell or heading being read
        self.dots = None       # the chart being read
        self.svg_title = None
        self.ids, self.links = set(), []
        self.row_elements, self.most_elements = 0, 0
        self.link = None       # the text of the link being read

    def report(self, line):
        self.lines.append(line)

    def handle_decl(self, decl):
        self.report("doctype " + decl)

    def handle_starttag(self, tag, attrs):
        found = dict(attrs)
        self.check(tag, found, attrs)
        if tag in ("script", "link", "img", "iframe", "object", "embed"):
            self.report("error element " + tag)
        if tag == "html":
            self.report("lang " + str(found.get("lang")))
        if tag == "meta" and "charset" in found:
            self.report("charset " + found["charset"])
        if tag == "tr":
            self.cells, self.row_elements = [], 1  # the row itself and what it holds
        if tag == "a":
            self.links.append(found.get("href", ""))
            self.link = ""
        if tag in ("th", "td", "title", "h1", "h2", "p", "li", "caption") and self.dots is None:
            self.text = ""
        if tag == "th":
            scope = found.get("scope")
            if scope not in ("col", "row"):
                self.report("error th without scope")
            self.scope = scope
        if tag == "span" and self.text is not None:
            self.text += " ["
        if tag == "svg" and "chart" in found.get("class", ""):
            self.dots, self.points, self.marks = "", 0, []
            self.label = found.get("aria-labelledby")
        if tag == "title" and self.dots is not None:
            self.svg_title = ""
            if found.get("id") != self.label:
                self.report("error chart title id " + str(found.get("id")))
        if tag not in VOID:
            self.stack.append(tag)

    def check(self, tag, found, attrs):
        for name, value in attrs:
            if value and any(mark in value.lower() for mark in OUTSIDE):
                self.report(f"error {tag} {name}={value}")
        if "id" in found:
            if found["id"] in self.ids:
                self.report("error id twice: " + found["id"])
            self.ids.add(found["id"])
        if self.cells is not None:
            self.row_elements += 1

    def handle_startendtag(self, tag, attrs):
        found = dict(attrs)
        self.check(tag, found, attrs)
        if self.dots is not None and tag == "path":
            # A counted round is "Mx,yh0", any other a square "M(x-3),(y-3)h6v6h-6z".
            counted = found.get("class") == "c"
            for x, y in re.findall(r"M(-?\d+),(-?\d+)", found.get("d", "")):
                x, y = int(x), int(y)
                self.marks.append((x, y, "x") if counted else (x + 3, y + 3, "o"))
        if self.dots is not None and tag == "polyline":
            self.points = len(found.get("points", "").split())

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.report(f"error </{tag}> while {self.stack[-1:] or 'nothing'} open")
            return
        self.stack.pop()
        if tag == "a":
            self.report(f"link {self.links[-1]} {self.link}")
            self.link = None
        if tag == "span" and self.text is not None:
            self.text += "]"
        if tag == "title" and self.svg_title is not None:
            self.alt, self.svg_title = self.svg_title, None
        elif tag == "svg" and self.dots is not None:
            self.marks.sort()
            self.dots = "".join(kind for _, _, kind in self.marks)
            self.text = f"chart {self.dots} line {self.points}"
            self.report("alt " + self.alt)
            self.report("heights " + " ".join(str(y) for _, y, _ in self.marks))
            self.dots = None
        elif tag in ("th", "td") and self.cells is not None:
            self.cells.append(self.text)
            self.text = None
        elif tag in ("title", "h1", "h2", "p", "li", "caption") and self.text is not None:
            self.report(f"{tag} {self.text}")
            self.text = None
        elif tag == "tr":
            self.report("row " + " | ".join(self.cells))
            if self.stack[-1] == "tbody":
                self.most_elements = max(self.most_elements, self.row_elements)
            self.cells = None

    def handle_data(self, data):
        if self.link is not None:
            self.link += data
        if self.svg_title is not None:
            self.svg_title += data
        elif self.dots is None and self.text is not None:
            self.text += data
        elif self.stack and self.stack[-1] == "style":
            if any(mark in data.lower() for mark in OUTSIDE):
                self.report("error style refers outside")


board = Board()
with open(sys.argv[1], encoding="utf-8") as page:
    board.feed(page.read())
board.close()
if board.stack:
    board.report("error left open: " + " ".join(board.stack))
for link in board.links:
    if not link.startswith("#") or link[1:] not in board.ids:
        board.report("error link to no id: " + link)
board.report(f"elements {board.most_elements}")
print("\n".join(board.lines))
