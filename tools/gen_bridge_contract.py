#!/usr/bin/env python3
"""Writes the bridge's names and types from contract/bridge.json.

The interface gets the records, the commands (name, argument record, answer) and the events
(name, payload) as TypeScript types; the core gets the command and event names as constants.
Both files are committed: `--check` writes nothing and fails naming the files that differ from
what the contract gives (the C++ build and the unit tests run it).

  tools/gen_bridge_contract.py            write both files
  tools/gen_bridge_contract.py --check    verify them
  --contract PATH                         read another contract (with --check: only validate it)
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTRACT = ROOT / "contract" / "bridge.json"
TYPESCRIPT = ROOT / "ui" / "app" / "services" / "bridge_contract.generated.ts"
CPP = ROOT / "core" / "common" / "bridge_contract.generated.h"

BUILTINS = {
    "string": "string",
    "number": "number",
    "integer": "number",
    "boolean": "boolean",
    "null": "null",
    "unknown": "unknown",
}
TOKEN = re.compile(r"\s*(?:(?P<name>[A-Za-z_]\w*)|(?P<literal>'[^']*')|(?P<op>\[\]|[|()]))")
MEMBER = re.compile(r"^[A-Za-z_][\w$]*\??$")


class ContractError(Exception):
    pass


def unique_keys(pairs):
    """A JSON object that names no key twice (json.loads would keep the last silently)."""
    keys = [key for key, _ in pairs]
    twice = sorted({key for key in keys if keys.count(key) > 1})
    if twice:
        raise ContractError(f"`{twice[0]}` is there twice in one object")
    return dict(pairs)


def documented(obj, where):
    """(members, doc of the object, doc per member) of a JSON object with `//` keys."""
    members, docs = {}, {}
    own = obj.get("//")
    for key, value in obj.items():
        if key == "//":
            continue
        if key.startswith("// "):
            docs[key[3:]] = value
        else:
            members[key] = value
    for name, doc in [*docs.items(), ("", own)]:
        if doc is not None and not isinstance(doc, str):
            raise ContractError(f"{where}: the note on `{name or where}` is not a string")
    for name in docs:
        if name not in members and name + "?" not in members:
            raise ContractError(f"{where}: a note on `{name}`, which is not there")
    return members, own, {name: docs.get(name.rstrip("?")) for name in members}


class Types:
    """Reads the contract's type notation and writes it as TypeScript."""

    def __init__(self, records):
        self.records = set(records)

    def expression(self, text, where):
        tokens, pos = [], 0
        while pos < len(text):
            match = TOKEN.match(text, pos)
            if not match or match.end() == pos:
                if text[pos:].strip() == "":
                    break
                raise ContractError(f"{where}: cannot read `{text[pos:].strip()}` in `{text}`")
            tokens.append(match)
            pos = match.end()
        parsed, rest = self._union(tokens, where, text)
        if rest:
            raise ContractError(f"{where}: cannot read `{text}`")
        return parsed

    def _union(self, tokens, where, text):
        parts = []
        while True:
            part, tokens = self._postfix(tokens, where, text)
            parts.append(part)
            if not tokens or tokens[0].group("op") != "|":
                return (" | ".join(parts), len(parts) > 1), tokens
            tokens = tokens[1:]

    def _postfix(self, tokens, where, text):
        if not tokens:
            raise ContractError(f"{where}: `{text}` ends where a type was expected")
        head, tokens = tokens[0], tokens[1:]
        if head.group("name"):
            name = head.group("name")
            if name in BUILTINS:
                out = BUILTINS[name]
            elif name in self.records:
                out = name
            else:
                raise ContractError(f"{where}: unknown type `{name}`")
        elif head.group("literal"):
            out = json.dumps(head.group("literal")[1:-1], ensure_ascii=False)
        elif head.group("op") == "(":
            (inner, is_union), tokens = self._union(tokens, where, text)
            if not tokens or tokens[0].group("op") != ")":
                raise ContractError(f"{where}: `(` without `)` in `{text}`")
            tokens = tokens[1:]
            out = f"({inner})" if is_union else inner
        else:
            raise ContractError(f"{where}: `{head.group('op')}` where a type was expected")
        while tokens and tokens[0].group("op") == "[]":
            out += "[]"
            tokens = tokens[1:]
        return out, tokens

    def of(self, value, where, indent=""):
        """TypeScript for any type of the notation."""
        if isinstance(value, str):
            return self.expression(value, where)[0]
        if isinstance(value, list):
            if not value:
                raise ContractError(f"{where}: an empty list of alternatives")
            inner = indent + "  "
            return "".join(
                f"\n{inner}| {self.of(alt, f'{where}[{i}]', inner)}" for i, alt in enumerate(value)
            )
        if isinstance(value, dict):
            return self.record(value, where, indent)
        raise ContractError(f"{where}: a type is a string, an object or a list")

    def record(self, value, where, indent=""):
        fields, _, docs = documented(value, where)
        if not fields:
            return "Record<string, never>"
        inner = indent + "  "
        lines = []
        for key, field in fields.items():
            if not MEMBER.match(key):
                raise ContractError(f"{where}: `{key}` is not a key of the notation")
            if docs[key]:
                lines.append(f"{inner}/** {docs[key]} */")
            lines.append(f"{inner}{key}: {self.of(field, f'{where}.{key}', inner)};")
        return "{\n" + "\n".join(lines) + f"\n{indent}}}"


def quoted(name):
    return name if re.fullmatch(r"[A-Za-z_]\w*", name) else json.dumps(name)


def jsdoc(doc, indent=""):
    return [f"{indent}/** {doc} */"] if doc else []


def cpp_name(name):
    return re.sub(r"[^A-Za-z0-9]+", "_", name).strip("_").upper()


def generate(contract):
    """The two files' texts, or ContractError naming what is wrong."""
    if not isinstance(contract, dict):
        raise ContractError("the contract is not an object")
    for part in ("records", "commands", "events"):
        if not isinstance(contract.get(part), dict):
            raise ContractError(f"`{part}` is missing or not an object")
    records, _, record_docs = documented(contract["records"], "records")
    commands, _, command_docs = documented(contract["commands"], "commands")
    events, _, event_docs = documented(contract["events"], "events")
    types = Types(records)

    ts = [
        "// Generated from contract/bridge.json by tools/gen_bridge_contract.py: edit the contract",
        "// and run that script; the unit tests and the core's build fail while this file differs.",
        "",
    ]
    for name, value in records.items():
        if not re.fullmatch(r"[A-Z]\w*", name):
            raise ContractError(f"records: `{name}` is not a record's name")
        own = value.get("//") if isinstance(value, dict) else None
        ts += jsdoc(own or record_docs[name])
        if isinstance(value, dict):
            ts.append(f"export interface {name} {types.record(value, f'records.{name}')}")
        else:
            alias = types.of(value, f"records.{name}")
            gap = "" if alias.startswith("\n") else " "  # a list of alternatives starts a line
            ts.append(f"export type {name} ={gap}{alias};")
        ts.append("")

    ts.append("/** The core's commands, by name: the argument record each takes and its answer. */")
    ts.append("export interface BridgeCommands {")
    for name, command in commands.items():
        where = f"commands.{name}"
        if not isinstance(command, dict) or set(command) != {"args", "answer"}:
            raise ContractError(f"{where}: a command is an object of `args` and `answer`")
        if not isinstance(command["args"], dict):
            raise ContractError(f"{where}.args: the arguments are an object")
        ts += jsdoc(command_docs[name], "  ")
        args = types.record(command["args"], f"{where}.args", "    ")
        answer = types.of(command["answer"], f"{where}.answer", "    ")
        ts += [
            f"  {quoted(name)}: {{",
            f"    args: {args};",
            f"    answer: {answer};",
            "  };",
        ]
    ts += ["}", "", "/** The events the core sends, by name, with their payloads. */"]
    ts.append("export interface BridgeEvents {")
    for name, payload in events.items():
        ts += jsdoc(event_docs[name], "  ")
        ts.append(f"  {quoted(name)}: {types.of(payload, f'events.{name}', '  ')};")
    ts += ["}", ""]

    cpp = [
        "#pragma once",
        "// Generated from contract/bridge.json by tools/gen_bridge_contract.py: edit the contract",
        "// and run that script; the build fails while this file differs from what it writes.",
        "// clang-format off",
        "",
        "namespace noorvia::contract {",
        "",
    ]
    for kind, names in (("command", commands), ("event", events)):
        cpp.append(f"namespace {kind} {{")
        seen = {}
        for name in names:
            constant = cpp_name(name)
            if constant in seen:
                raise ContractError(f"{kind}s: `{name}` and `{seen[constant]}` are both {constant}")
            seen[constant] = name
            cpp.append(f"inline constexpr char {constant}[] = {json.dumps(name)};")
        cpp += [f"}} // namespace {kind}", ""]
    cpp += ["} // namespace noorvia::contract", ""]
    return "\n".join(ts), "\n".join(cpp)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="verify, write nothing")
    parser.add_argument("--contract", type=Path, default=CONTRACT)
    options = parser.parse_args()
    try:
        contract = json.loads(
            options.contract.read_text(encoding="utf-8"), object_pairs_hook=unique_keys
        )
        ts, cpp = generate(contract)
    except (OSError, json.JSONDecodeError, ContractError) as error:
        print(f"{options.contract}: {error}", file=sys.stderr)
        return 1
    if options.contract != CONTRACT:
        if options.check:
            return 0
        print("only the tree's own contract is written out", file=sys.stderr)
        return 1
    outputs = {TYPESCRIPT: ts, CPP: cpp}
    if options.check:
        stale = [
            path
            for path, text in outputs.items()
            if not path.exists() or path.read_text(encoding="utf-8") != text
        ]
        for path in stale:
            print(
                f"{path.relative_to(ROOT)} differs from {CONTRACT.relative_to(ROOT)}",
                file=sys.stderr,
            )
        if stale:
            print("run tools/gen_bridge_contract.py", file=sys.stderr)
        return 1 if stale else 0
    for path, text in outputs.items():
        path.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
