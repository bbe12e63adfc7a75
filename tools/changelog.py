#!/usr/bin/env python3
"""Makes the release notes of a package from CHANGELOG.md, their one source.

    changelog.py debian CHANGELOG.md OUT.gz PACKAGE "MAINTAINER <ADDRESS>"
    changelog.py whatsnew CHANGELOG.md OUT.TXT

`debian` writes the Debian changelog, gzip-compressed without a time stamp
(the package's changelog.gz); `whatsnew` the DOS archive's WHATSNEW.TXT as
UTF-8 text (tools/dos_release.py makes it DOS text). Each release of
CHANGELOG.md is a heading "## VERSION (YYYY-MM-DD)" followed by paragraphs
and "- " list items; what comes before the first release is not copied.
"""

import datetime
import gzip
import re
import sys
import textwrap

RELEASE = re.compile(r"^## (\S+) \((\d{4}-\d{2}-\d{2})\)$")
WIDTH = 79


class Release:
    def __init__(self, version, date):
        self.version = version
        self.date = datetime.date.fromisoformat(date)
        self.blocks = []  # (is a list item, text)


def releases(markdown):
    found, block = [], None
    for line in markdown.splitlines():
        heading = RELEASE.match(line)
        if heading:
            found.append(Release(*heading.groups()))
            block = None
        elif not found:
            continue
        elif not line.strip():
            block = None
        elif line.startswith("- ") or block is None:
            block = [line.startswith("- "), line.removeprefix("- ").strip()]
            found[-1].blocks.append(block)
        else:
            block[1] += " " + line.strip()
    if not found:
        raise SystemExit("changelog.py: no release heading '## VERSION (YYYY-MM-DD)'")
    return found


def plain(text):
    return text.replace("`", "")


def wrapped(text, first, rest, width=WIDTH):
    return textwrap.wrap(plain(text), width, initial_indent=first, subsequent_indent=rest,
                         break_long_words=False, break_on_hyphens=False)


def debian(found, package, maintainer):
    lines = []
    for release in found:
        stamp = datetime.datetime.combine(release.date, datetime.time(12), datetime.timezone.utc)
        lines += [f"{package} ({release.version}) unstable; urgency=medium", ""]
        for is_item, text in release.blocks:
            lines += wrapped(text, "  * " if is_item else "  ", "    " if is_item else "  ", 78)
        lines += ["", f" -- {maintainer}  {stamp.strftime('%a, %d %b %Y %H:%M:%S +0000')}", ""]
    return "\n".join(lines)


def whatsnew(found):
    lines = ["KVSCAN - Kestovar Message Base Scan Utility", "What is new", "===========", ""]
    for release in found:
        title = f"Version {release.version}, {release.date.isoformat()}"
        lines += [title, "-" * len(title), ""]
        for is_item, text in release.blocks:
            lines += wrapped(text, "  - " if is_item else "", "    " if is_item else "")
            if not is_item:
                lines.append("")
        lines.append("")
    return "\n".join(lines).rstrip("\n") + "\n"


def main(arguments):
    if len(arguments) == 5 and arguments[0] == "debian":
        _, source, target, package, maintainer = arguments
        with open(source, encoding="utf-8") as handle:
            text = debian(releases(handle.read()), package, maintainer)
        with open(target, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw,
                                                        compresslevel=9, mtime=0) as out:
            out.write(text.encode("utf-8"))
    elif len(arguments) == 3 and arguments[0] == "whatsnew":
        _, source, target = arguments
        with open(source, encoding="utf-8") as handle:
            text = whatsnew(releases(handle.read()))
        with open(target, "w", encoding="utf-8") as out:
            out.write(text)
    else:
        sys.exit(__doc__.split("\n\n")[1])


if __name__ == "__main__":
    main(sys.argv[1:])
