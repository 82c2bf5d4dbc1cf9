#!/usr/bin/env python3
"""Parses a JSON document with Python's own strict parser (a raw control byte or an unknown
escape is an error) and prints it back with every character outside ASCII escaped, one array
element a line, so that a test compares values rather than spellings."""
import json
import sys

with open(sys.argv[1], encoding="utf-8") as text:
    document = json.load(text)
for item in document if isinstance(document, list) else [document]:
    print(json.dumps(item, ensure_ascii=True))
