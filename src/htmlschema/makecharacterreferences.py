#!/usr/bin/env python3
"""Writes characterreferences.inc: every named character reference of HTML5
with the one or two code points it stands for, from the table that Python's
own library keeps (html.entities.html5, the WHATWG list).

Run from this folder when a newer Python brings a newer table:
    python3 makecharacterreferences.py > characterreferences.inc
"""
import html.entities

names = html.entities.html5
rows = []
for name in sorted((k for k in names if k.endswith(';')), key=lambda k: k[:-1]):
    bare = name[:-1]
    points = [ord(c) for c in names[name]]
    assert 1 <= len(points) <= 2, name
    # Some old names are also understood without their ";".
    legacy = 'true' if bare in names else 'false'
    second = points[1] if len(points) > 1 else 0
    rows.append('{"%s", 0x%X, 0x%X, %s},' % (bare, points[0], second, legacy))

print('// Made by makecharacterreferences.py from html.entities.html5; do not edit.')
print('// { name without ";", first code point, second code point or 0, also without ";" }')
for row in rows:
    print(row)
