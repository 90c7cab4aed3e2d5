// Kelto's MCP server as the official TypeScript SDK's client sees it: over
// standard input and output (kelto --mcp --project <folder>) or over
// Streamable HTTP (the live host's endpoint with its token). Lists the tools,
// calls each with valid arguments and lets the SDK check every answer with
// its own schemas (the result, and structured content against a tool's
// output schema). Prints one line a tool and "ok" last; exits 1 on a fault.
//
//   node sdk_client.mjs stdio <kelto> <project folder>
//   node sdk_client.mjs http <url> <token>
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import { CallToolResultSchema, ListToolsResultSchema } from "@modelcontextprotocol/sdk/types.js";
import { writeFileSync } from "node:fs";

// The lines also go to the file KELTO_SDK_REPORT names, for a caller that can't read our output.
const report = [];
const say = (line) => {
  report.push(line);
  console.log(line);
};

const [mode, first, second] = process.argv.slice(2);
const transport =
  mode === "stdio"
    ? new StdioClientTransport({ command: first, args: ["--mcp", "--project", second], stderr: "pipe" })
    : new StreamableHTTPClientTransport(new URL(first), {
        requestInit: { headers: { Authorization: `Bearer ${second}` } },
      });

const client = new Client({ name: "kelto-sdk-test", version: "1.0.0" });
await client.connect(transport);

const listed = await client.request({ method: "tools/list" }, ListToolsResultSchema);
const names = listed.tools.map((t) => t.name);

// Arguments a person's AI app would send; some take what an earlier answer gave.
const state = {};
const argumentsFor = {
  list_projects: () => ({}),
  read_project: () => ({}),
  read_file: () => ({ file: "main.py" }),
  write_file: () => ({ file: "enemy.py", text: "def spawn():\n    return 1\n" }),
  edit_file: () => ({ file: "main.py", version: state.version, edits: [{ old: "pass\n\ndef update", new: "return\n\ndef update" }] }),
  check: () => ({}),
  interface: () => ({ module: "main" }),
  create_file: () => ({ kind: "script", name: "helper" }),
  set_project_setting: () => ({ key: "title", value: "Sample Two" }),
  read_storage: () => ({}),
  set_mechanic_setting: () => ({ id: "platformer", name: "JUMP", value: 12 }),
  list_packs: () => ({}),
  read_pack: () => ({ id: "pixel_platformer" }),
  add_pack: () => ({ id: "pixel_platformer" }),
  copy_from_pack: () => ({ pack: "pixel_platformer", file: "tiles.png", name: "tiles.png" }),
  read_credits: () => ({}),
  list_changes: () => ({}),
  revert_change: () => ({ change: 1 }),
  run: () => ({ frames: 10 }),
  game_state: () => ({}),
  read_world: () => ({ source: "run" }),
  capture_frame: () => ({ source: "run", scale: 1 }),
  world_history: () => ({ source: "run" }),
  compare: () => ({}),
  read_entity: () => ({ entity: "nobody", source: "run" }),
  read_console: () => ({ source: "run" }),
  list_mechanics: () => ({}),
  read_mechanic: () => ({ id: "platformer" }),
  add_mechanic: () => ({ id: "health" }),
  rules: () => ({}),
  search: () => ({ query: "keyboard" }),
  read_doc: () => ({ slug: "reference/kelto/input/keyboard" }),
  snippet: () => ({}),
  save: () => ({}),
};
// These must work on the fixture project; the rest may answer with a tool error an AI app reads.
const mustSucceed = new Set(["read_project", "read_file", "write_file", "edit_file", "check", "run", "rules", "list_projects"]);
// The kelto program started here has the mechanics and packs of its resources folder: the
// examples of those tools' descriptions must work there too.
if (mode === "stdio")
  for (const name of ["list_mechanics", "read_mechanic", "add_mechanic", "list_packs", "read_pack", "add_pack", "copy_from_pack"])
    mustSucceed.add(name);
const order = ["list_projects", "read_project", "read_file", "write_file", "edit_file", ...names];

let faults = 0;
const done = new Set();
for (const name of order) {
  if (!names.includes(name) || done.has(name)) continue;
  done.add(name);
  const make = argumentsFor[name];
  if (!make) {
    say(`FAIL ${name}: no arguments known for this tool`);
    faults++;
    continue;
  }
  try {
    const result = await client.callTool({ name, arguments: make() }, CallToolResultSchema);
    if (name === "read_file") state.version = result.structuredContent?.version;
    const bad = mustSucceed.has(name) && result.isError;
    if (bad) faults++;
    say(`${bad ? "FAIL" : "ok  "} ${name}${result.isError ? " (tool error)" : ""}`);
  } catch (error) {
    faults++;
    say(`FAIL ${name}: ${error.message.split("\n")[0]}`);
  }
}
await client.close();
say(faults === 0 ? `ok ${done.size} tools` : `${faults} faults`);
if (process.env.KELTO_SDK_REPORT) writeFileSync(process.env.KELTO_SDK_REPORT, report.join("\n") + "\n");
process.exit(faults === 0 ? 0 : 1);
