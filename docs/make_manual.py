#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the user manual's HTML pages from the Markdown pages in SOURCE.

usage: make_manual.py SOURCE SHOTS OUTPUT

Each SOURCE/*.md becomes OUTPUT/*.html (links between pages follow); every picture a page
shows (pictures/NAME.png) is copied from the screenshots in SHOTS to OUTPUT/pictures. A
picture that the screenshots do not hold stops the build: the manual would show a hole.
"""
import html
import pathlib
import re
import shutil
import sys

import markdown

PAGE = """<!DOCTYPE html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title} - radioprog</title>
<link rel="stylesheet" href="manual.css">
</head>
<body>
<nav><a href="index.html">radioprog user manual</a></nav>
<main>
{body}
</main>
</body>
</html>
"""

PICTURE = re.compile(r'<img [^>]*src="pictures/([^"]+)"')
# A picture on a paragraph of its own is a figure, its description shown as the caption.
FIGURE = re.compile(r'<p>(<img alt="([^"]*)" src="[^"]*" />)</p>')


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    source, shots, output = (pathlib.Path(a) for a in argv[1:])
    (output / "pictures").mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source / "manual.css", output / "manual.css")
    missing = []
    for page in sorted(source.glob("*.md")):
        text = page.read_text(encoding="utf-8")
        # Links to other pages name their Markdown file, which reads well on its own too.
        text = re.sub(r"\]\(([\w-]+)\.md(#[\w-]+)?\)", r"](\1.html\2)", text)
        body = markdown.markdown(text, extensions=["tables", "fenced_code", "toc", "attr_list"])
        body = FIGURE.sub(r"<figure>\1<figcaption>\2</figcaption></figure>", body)
        title = re.search(r"<h1[^>]*>(.*?)</h1>", body)
        title = re.sub(r"<[^>]+>", "", title.group(1)) if title else page.stem
        for name in PICTURE.findall(body):
            shot = shots / name
            if shot.is_file():
                shutil.copyfile(shot, output / "pictures" / name)
            else:
                missing.append(f"{page.name}: pictures/{name}")
        (output / (page.stem + ".html")).write_text(
            PAGE.format(lang="en", title=html.unescape(title), body=body), encoding="utf-8")
    if missing:
        sys.stderr.write("pictures the screenshots do not hold:\n  " + "\n  ".join(missing) + "\n")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
