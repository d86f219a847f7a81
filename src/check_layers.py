#!/usr/bin/env python3
"""The layer rules that the build alone does not catch, checked over the source text (run by .ci/run).

  python3 src/check_layers.py                   # the checks CI runs
  python3 src/check_layers.py --engine-checks   # also the engine checks, should they be switched off
  python3 src/check_layers.py --controller-checks  # also the controller checks, should they be switched off
  python3 src/check_layers.py --root DIR        # checks another tree laid out like this one

Always on:
  - no relative include ('#include "../') anywhere;
  - a source in src/<layer>/ or tests/<layer>/ includes only its own layer and those it may use (the
    quorvane_layer() declarations of src/CMakeLists.txt are the one statement of that order; the build
    links each test program to its own layer only, so this names the faulty line before the build fails);
  - nothing in bench/ includes or builds from tests/;
  - in src/ only the code that sets a match up (ARRANGING_SOURCES) calls the match's arrangeState(): play,
    scripted actions and development aids change a match through its operations.
Engine checks (ENGINE_CHECKS below, or --engine-checks):
  - no include of presentation/ in src/chain and src/match;
  - no public data member in a class of src/chain or src/match, and no public std::function member in
    any of their classes or structs (plain value structs may keep their public fields).
Controller checks (CONTROLLER_CHECKS below, or --controller-checks):
  - no public non-static data member (std::function members included) in a class of src/controller;
  - src/ui reads or writes no data member of a controller class: a receiver named for a controller
    (controller, controller_, c, c_, controller()) is followed by no name of such a member;
  - no file of src/ui includes the controller, the person's input or the board interaction
    (SCREEN_BARRED_HEADERS), neither itself nor through a header of src/ it includes: the screens read
    the match through its view and act through the actions and the narrow inputs.
Prints one line per finding ("file:line: what") and exits with 1 when there is any.
"""

import argparse
import pathlib
import re
import sys

# Switched on once the engine no longer reaches presentation and its classes keep their data private.
ENGINE_CHECKS = True

SOURCE_SUFFIXES = {".cpp", ".h"}
# Trees whose C++ sources are checked; tests/data holds inputs of the tests, not code of the program.
CHECKED_TREES = ["src", "tests", "bench", "fuzz", "tools"]
SKIPPED_TREES = ["tests/data"]
ENGINE_LAYERS = ["chain", "match"]
# Every class of the controller keeps its data private, callbacks included, and the screens read none.
CONTROLLER_CHECKS = True
CONTROLLER_LAYERS = ["controller"]
# What the screens never include: the controller, the person's input (and the host it calls back) and the
# board interaction. The view (controller/match_view.h and its sections), the screen's actions, the narrow
# inputs (board, hand, popup, socket, prompt, discard) and OwnedMatch are what they use instead.
SCREEN_BARRED_HEADERS = {"controller/unified_game_controller.h", "controller/person_input.h",
                         "controller/person_input_host.h", "controller/board_interaction.h"}

# The sources of src/ that set a match up and may arrange its whole state: the facade that offers it, the
# scenarios, and a story battle's set-up.
ARRANGING_SOURCES = {"src/match/game_manager.h", "src/controller/controller_scenario.cpp",
                     "src/controller/story_battle.cpp"}
ARRANGE_CALL = re.compile(r"\barrangeState\s*\(")

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def sources(root, folder):
    base = root / folder
    if not base.is_dir():
        return []
    skipped = [root / tree for tree in SKIPPED_TREES]
    return sorted(path for path in base.rglob("*") if path.suffix in SOURCE_SUFFIXES and path.is_file()
                  and not any(path.is_relative_to(tree) for tree in skipped))


def includes(path):
    text = path.read_text(encoding="utf-8", errors="replace")
    return [(line_of(text, match.start()), match.group(1)) for match in INCLUDE.finditer(text)]


def layer_order(root):
    """Each layer of src/CMakeLists.txt with every layer it may use, itself included."""
    text = (root / "src" / "CMakeLists.txt").read_text(encoding="utf-8")
    text = re.sub(r"#[^\n]*", "", text)
    allowed = {}
    for match in re.finditer(r"^\s*quorvane_layer\(\s*(\w+)([^)]*)\)", text, re.MULTILINE):
        layer, arguments = match.group(1), match.group(2).split()
        uses = []
        if "USES" in arguments:
            for word in arguments[arguments.index("USES") + 1:]:
                if word.isupper():
                    break
                uses.append(word)
        reach = {layer}
        for used in uses:
            reach |= allowed.get(used, {used})
        allowed[layer] = reach
    return allowed


def check_relative_includes(root, findings):
    for tree in CHECKED_TREES:
        for path in sources(root, tree):
            for line, target in includes(path):
                if target.startswith("../"):
                    findings.append(f"{path.relative_to(root)}:{line}: relative include \"{target}\"")


def check_layer_includes(root, findings, allowed):
    layers = set(allowed)
    for tree in ["src", "tests"]:
        for folder in sorted((root / tree).iterdir()) if (root / tree).is_dir() else []:
            if folder.name not in allowed:
                continue
            for path in sources(root, f"{tree}/{folder.name}"):
                for line, target in includes(path):
                    first = target.split("/")[0]
                    if "/" in target and first in layers and first not in allowed[folder.name]:
                        findings.append(f"{path.relative_to(root)}:{line}: {folder.name} may not include "
                                        f"\"{target}\" ({first} is not below it)")


def check_bench(root, findings):
    for path in sources(root, "bench"):
        for line, target in includes(path):
            if target.startswith("support/") or "tests/" in target:
                findings.append(f"{path.relative_to(root)}:{line}: a benchmark includes \"{target}\" from tests/")
    build = root / "bench" / "CMakeLists.txt"
    if build.is_file():
        text = build.read_text(encoding="utf-8")
        for match in re.finditer(r"tests/|quorvane_test_support", text):
            findings.append(f"{build.relative_to(root)}:{line_of(text, match.start())}: "
                            "the benchmarks build from tests/")


def without_comments_and_literals(text):
    """The text with comments, string and character literals blanked (newlines kept, for line numbers)."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
    return pattern.sub(lambda match: re.sub(r"[^\n]", " ", match.group(0)), text)


def matching_brace(text, opening):
    depth = 0
    for index in range(opening, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return index
    return len(text)


def without_templates(text):
    """Drops template argument lists (std::function<void()> -> std::function), innermost first."""
    previous = None
    while previous != text:
        previous = text
        text = re.sub(r"<[^<>;{}]*>", "", text)
    return text


ACCESS = re.compile(r"\b(public|private|protected)\s*(?:Q_SLOTS|slots)?\s*:$|\b(Q_SIGNALS|signals)\s*:$")
NOT_DATA = re.compile(r"^(using|typedef|friend|enum|class|struct|union|template|static_assert|Q_\w+)\b")
BODY_HEAD = re.compile(r"(\)|\}|\b(const|override|final|noexcept|mutable))\s*$")


def members(body, offset, default_access):
    """(access, statement, offset) for each member declaration of a class body, nested bodies skipped."""
    access = default_access
    start = 0
    index = 0
    statement = ""
    while index < len(body):
        char = body[index]
        if char == "{":
            closing = matching_brace(body, index)
            head = statement.strip()
            statement += " {} "
            index = closing + 1
            # A function's body ends its declaration; braces after a name are an initialiser or a nested
            # type, and the declaration goes on to its semicolon.
            if "(" in without_templates(head) and BODY_HEAD.search(head) and not NOT_DATA.match(head):
                statement, start = "", index
            continue
        if char == ";":
            yield access, statement.strip(), offset + start
            statement, start = "", index + 1
        elif char == ":" and ACCESS.search((statement + ":").strip()) and not statement.rstrip().endswith(":"):
            found = ACCESS.search((statement + ":").strip())
            access = found.group(1) or "signals"
            statement, start = "", index + 1
        else:
            if not statement.strip():
                start = index
            statement += char
        index += 1


def data_member_name(statement):
    """The name a declaration gives a data member, or None when it declares something else."""
    statement = re.sub(r"^(\s*Q_\w+(\([^)]*\))?)+", "", statement).strip()
    statement = re.sub(r"\[\[[^\]]*\]\]", "", statement).strip()
    if not statement or NOT_DATA.match(statement) or re.search(r"\boperator\b", statement):
        return None
    if re.match(r"^static\s+(constexpr|const|inline\s+constexpr|inline\s+const)\b", statement):
        return None
    declarator = without_templates(statement).split("=")[0]
    declarator = re.sub(r"\{[^{}]*\}", "", declarator)
    names = re.findall(r"\w+", declarator)
    return names[-1] if "(" not in declarator and names else None


CLASS_HEAD = re.compile(r"\b(class|struct)\s+(?:\w+\s+)*?(\w+)\s*(?:final\s*)?(?::[^;{()]*)?\{")


def public_members(root, layer):
    """(path, text, kind, class name, member, statement, offset) for each public data member of the layer's headers."""
    for path in sources(root, f"src/{layer}"):
        if path.suffix != ".h":
            continue
        text = without_comments_and_literals(path.read_text(encoding="utf-8", errors="replace"))
        for head in CLASS_HEAD.finditer(text):
            if re.search(r"\benum\s+$", text[max(0, head.start() - 6):head.start()]):
                continue
            kind, name = head.group(1), head.group(2)
            opening = head.end() - 1
            body = text[opening + 1:matching_brace(text, opening)]
            default = "public" if kind == "struct" else "private"
            for access, statement, where in members(body, opening + 1, default):
                member = data_member_name(statement) if access == "public" else None
                if member:
                    yield path, text, kind, name, member, statement, where


def check_public_members(root, findings):
    for layer in ENGINE_LAYERS:
        for path, text, kind, name, member, statement, where in public_members(root, layer):
            hook = re.search(r"\bstd::function\b", statement)
            if kind == "class" or hook:
                what = "std::function member" if hook else "data member"
                findings.append(f"{path.relative_to(root)}:{line_of(text, where)}: public {what} {name}::{member}")


CONTROLLER_RECEIVER = r"\b(?:controller\w*(?:\(\))?|c|c_)\s*(?:\.|->)\s*"


def check_controller_members(root, findings):
    fields = set()
    for layer in CONTROLLER_LAYERS:
        for path, text, kind, name, member, statement, where in public_members(root, layer):
            if kind == "class":
                fields.add(member)
                findings.append(f"{path.relative_to(root)}:{line_of(text, where)}: public data member {name}::{member}")
    if not fields:
        return
    read = re.compile(CONTROLLER_RECEIVER + r"(" + "|".join(sorted(fields)) + r")\b(?!\s*\()")
    for path in sources(root, "src/ui"):
        text = without_comments_and_literals(path.read_text(encoding="utf-8", errors="replace"))
        for use in read.finditer(text):
            findings.append(f"{path.relative_to(root)}:{line_of(text, use.start())}: the screen reads the "
                            f"controller's field {use.group(1)}")


def check_screen_includes(root, findings):
    reached = {}  # header of src/ -> the barred header it reaches, or None

    def barred_from(target):
        """The barred header that target is or reaches through the headers of src/ outside src/ui."""
        if target in SCREEN_BARRED_HEADERS:
            return target
        header = root / "src" / target
        if target.startswith("ui/") or not header.is_file():
            return None  # the headers of src/ui are checked themselves
        if target not in reached:
            reached[target] = None  # a cycle of includes reaches nothing more
            reached[target] = next(filter(None, (barred_from(further) for _, further in includes(header))), None)
        return reached[target]

    for path in sources(root, "src/ui"):
        for line, target in includes(path):
            barred = barred_from(target)
            if barred:
                through = "" if barred == target else f" through \"{target}\""
                findings.append(f"{path.relative_to(root)}:{line}: a screen includes \"{barred}\"{through}")


def check_arrange_callers(root, findings):
    for path in sources(root, "src"):
        where = path.relative_to(root).as_posix()
        if where in ARRANGING_SOURCES:
            continue
        text = without_comments_and_literals(path.read_text(encoding="utf-8", errors="replace"))
        for call in ARRANGE_CALL.finditer(text):
            findings.append(f"{where}:{line_of(text, call.start())}: arrangeState() outside the set-up of a match")


def check_engine_includes(root, findings):
    for layer in ENGINE_LAYERS:
        for path in sources(root, f"src/{layer}"):
            for line, target in includes(path):
                if target.startswith("presentation/"):
                    findings.append(f"{path.relative_to(root)}:{line}: {layer} includes \"{target}\"")


def run(root, engine_checks, controller_checks):
    findings = []
    check_relative_includes(root, findings)
    check_layer_includes(root, findings, layer_order(root))
    check_bench(root, findings)
    check_arrange_callers(root, findings)
    if engine_checks:
        check_engine_includes(root, findings)
        check_public_members(root, findings)
    if controller_checks:
        check_controller_members(root, findings)
        check_screen_includes(root, findings)
    return findings


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent)
    parser.add_argument("--engine-checks", action="store_true", help="also run the engine checks")
    parser.add_argument("--controller-checks", action="store_true", help="also run the controller checks")
    arguments = parser.parse_args()
    findings = run(arguments.root.resolve(), ENGINE_CHECKS or arguments.engine_checks,
                   CONTROLLER_CHECKS or arguments.controller_checks)
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} layer rule finding(s)", file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
