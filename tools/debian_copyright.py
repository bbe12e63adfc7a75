#!/usr/bin/env python3
"""Makes the Debian package's machine-readable copyright file from LICENSE.

    debian_copyright.py LICENSE OUT

LICENSE is the MIT licence: a title line, the copyright line, then the
licence's paragraphs, which the copyright file holds under the name Debian
gives that licence, Expat.
"""

import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"


def copyright_file(licence):
    paragraphs = [paragraph.strip() for paragraph in licence.strip().split("\n\n")]
    holder = re.fullmatch(r"Copyright (?:\(c\) )?(.+)", paragraphs[1])
    if not paragraphs[0].startswith("MIT") or not holder:
        raise SystemExit("debian_copyright.py: LICENSE is not an MIT licence with its copyright line")
    body = "\n .\n".join("\n".join(" " + line for line in paragraph.splitlines())
                         for paragraph in paragraphs[2:])
    return (f"Format: {FORMAT}\nUpstream-Name: kvscan\n\n"
            f"Files: *\nCopyright: {holder.group(1)}\nLicense: Expat\n\n"
            f"License: Expat\n{body}\n")


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: debian_copyright.py LICENSE OUT")
    with open(arguments[0], encoding="utf-8") as handle:
        text = copyright_file(handle.read())
    with open(arguments[1], "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
