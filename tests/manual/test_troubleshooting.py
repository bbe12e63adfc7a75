"""The manual's troubleshooting tables name every message the program can
show, taken from its sources, and nothing that it cannot show: the
start-up stops and warnings, the error report, the time messages, the
port open errors and the I/O error texts."""

import glob
import os
import re
import unittest

from manual_text import SOURCE_DIR, code_spans, section, tables

SOURCES = os.path.join(SOURCE_DIR, "src")
# Calls whose string arguments are messages, in every program file.
MESSAGE_CALLS = ("WriteLocalLine", "EndRunIfFailed", "EndRunForFailure", "IoCheckOrHalt", "OpenMessageFile")
# Files whose texts to the caller are messages (elsewhere they are the
# scan's own screen: banner, menu, statistics).
CALLER_MESSAGE_FILES = ("logs/unexpected_error.cpp", "terminal/keys/key_input.cpp", "terminal/writer.cpp",
                        "terminal/pause.cpp")
# Files of the platforms that hold a message for the sysop.
PLATFORM_MESSAGE_FILES = ("platform/hosted/linux/line_open.cpp", "platform/dos/startup.s")


def read(relative):
    with open(os.path.join(SOURCES, relative), encoding="latin-1") as f:
        return f.read()


def literals(code):
    """The texts of the C string literals in `code`, escapes resolved, each
    cut at its line ends and format directives into stripped pieces."""
    pieces = []
    for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', code):
        text = literal.encode("latin-1").decode("unicode_escape")
        pieces += [piece.strip() for piece in re.split(r"[\r\n\a]|%s", text)]
    # File name extensions (".IDX") are arguments, not messages.
    return [piece for piece in pieces if (len(re.findall(r"[A-Za-z0-9]", piece)) >= 2
                                          and not re.fullmatch(r"\.[A-Z]{3}", piece)) or piece == '":']


def calls_of(code, name):
    return re.findall(r"\b%s\((.*?)\);" % name, code, re.S)


def program_files():
    return [os.path.relpath(path, SOURCES) for path in glob.glob(os.path.join(SOURCES, "**", "*.cpp"),
                                                                 recursive=True)
            if not path.startswith(os.path.join(SOURCES, "platform"))]


def io_error_table():
    """(first code, text) of each row of the I/O error table."""
    code = read("share/io_errors.cpp")
    names = dict(re.findall(r'const char (\w+)\[\] = "([^"]*)";', code))
    rows = re.findall(r'\{(\d+), (?:"([^"]*)"|(\w+))\}', code)
    return [(int(first), (text or names[name]).strip()) for first, text, name in rows]


def program_messages():
    messages = set()
    for relative in program_files():
        code = read(relative)
        for name in MESSAGE_CALLS:
            for arguments in calls_of(code, name):
                messages.update(literals(arguments))
        if relative in CALLER_MESSAGE_FILES:
            for arguments in calls_of(code, "WriteBoth") + calls_of(code, "EndCall"):
                messages.update(literals(arguments))
            messages.update(literals("\n".join(re.findall(r'Prompt = ("[^"]*")', code))))
    # The door file's line names, shown when a line is not a number.
    messages.update(re.findall(r'offsetof\(DoorInfoRecord, \w+\), "([^"]*)"',
                               read("host/door_file_lines.cpp")))
    messages.update(literals(read("platform/hosted/linux/line_open.cpp").split("void Complain")[1]
                             .split("\n}")[0]))
    messages.update(re.findall(r'"(not a line setting)"', read("platform/hosted/linux/line_open.cpp")))
    messages.update(m.replace("\\r\\n$", "") for m in
                    re.findall(r'\.ascii\s+"([^"]*)"', read("platform/dos/startup.s")))
    return messages


def port_open_errors():
    """The codes of the port open's results but success."""
    code = read("serial/port_open.h")
    results = code.split("PortOpenResult : uint8_t {")[1].split("};")[0]
    return {int(n) for n in re.findall(r"= (\d+),", results)} - {0}


TROUBLESHOOTING = section("## Troubleshooting")


def message_column_spans():
    """The code spans of the first column of every table but the I/O
    error codes."""
    spans = []
    for heading in ("### Start-up stops and warnings", "### Port open errors", "### The error report",
                    "### Time and line messages", "### On Linux only"):
        for table in tables(section(heading)):
            for row in table[1:]:
                spans += code_spans(row[0])
    return spans


class Troubleshooting(unittest.TestCase):
    def test_every_message_of_the_program_is_in_a_table(self):
        spans = message_column_spans()
        missing = sorted(m for m in program_messages() if not any(m in span for span in spans))
        self.assertEqual(missing, [], "messages the troubleshooting tables do not name")

    def test_every_message_of_the_tables_is_the_program_s(self):
        messages = program_messages()
        unknown = [span for span in message_column_spans() if not any(span in m for m in messages)]
        self.assertEqual(unknown, [], "messages the program does not hold")

    def test_the_io_error_table_has_every_code_s_text(self):
        program = io_error_table()
        rows = tables(section("### I/O error codes"))[0][1:]
        manual = [(int(row[0].split("-")[0]), code_spans(row[1])[0]) for row in rows]
        self.assertEqual(manual, program)
        ends = [row[0].split("-")[-1] for row in rows]
        for (first, _), following, end in zip(program, program[1:] + [(256, "")], ends):
            self.assertEqual(int(end), following[0] - 1, "the row of code %d" % first)

    def test_every_port_open_error_has_its_row(self):
        rows = tables(section("### Port open errors"))[1][1:]
        self.assertEqual({int(row[0]) for row in rows}, port_open_errors())
        self.assertEqual(port_open_errors(), set(range(1, 10)))

    def test_the_extraction_finds_messages_of_each_kind(self):
        # Guards the extraction itself: each kind of message is found.
        messages = program_messages()
        for sample in ("Unable to load Kestovar System Files...", "Unable to open user file",
                       "YOU HAVE RUN OUT OF LOGON TIME!", "Security Level", "Port open error:",
                       "This program needs a 386 or later processor.", "not a line setting",
                       "An unexpected error occurred during processing"):
            self.assertIn(sample, messages)


if __name__ == "__main__":
    unittest.main()
