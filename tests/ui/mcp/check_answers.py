# Checks recorded MCP tool exchanges: each answer is one JSON-RPC line whose
# result carries content and structuredContent that agree; arguments meant
# to be valid meet the tool's inputSchema from tools/list; structuredContent
# meets the tool's output schema, or the refusal schema when isError.
import base64
import json
import sys

import jsonschema

records = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
listing = json.loads(open(sys.argv[2], encoding="utf-8").read())
tools = {t["name"]: t for t in listing["result"]["tools"]}
schemas = json.load(open(sys.argv[3], encoding="utf-8"))
definitions = schemas["definitions"]
problems = []


def check(schema, value):
    schema = dict(schema)
    schema["definitions"] = definitions
    jsonschema.validate(value, schema, format_checker=jsonschema.FormatChecker())


for number, record in enumerate(records):
    where = "%d %s %s" % (number, record["tool"], record["arguments"])
    try:
        line = record["answer"]
        assert "\n" not in line and "\r" not in line, "answer spans lines"
        answer = json.loads(line)
        assert answer["jsonrpc"] == "2.0", "jsonrpc"
        result = answer["result"]
        check(schemas["envelope"], result)
        content = result["content"]
        structured = result["structuredContent"]
        assert json.loads(content[0]["text"]) == structured, "content text and structuredContent differ"
        for image in content[1:]:
            assert base64.b64decode(image["data"], validate=True)[:8] == b"\x89PNG\r\n\x1a\n", "image is no PNG"
        if record["valid"] and record["arguments"]:
            check(tools[record["tool"]]["inputSchema"], json.loads(record["arguments"]))
        if result["isError"]:
            check(schemas["refusal"], structured)
            continue
        if "waiting" in structured:
            waiting = {k: structured.pop(k) for k in ("waiting", "proposal", "note")}
            check(schemas["waiting"], waiting)
        if "package" in structured:
            assert isinstance(structured.pop("package"), str), "package note is no text"
        check(schemas["tools"][record["tool"]], structured)
    except (AssertionError, KeyError, ValueError, jsonschema.ValidationError) as e:
        problems.append("%s: %s" % (where, str(e).split("\n")[0]))

print("\n".join(problems) if problems else "ok")
