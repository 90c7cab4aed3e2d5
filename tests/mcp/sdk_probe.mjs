// Short runs of the official TypeScript SDK's client against Kelto's live
// endpoint, for the shell's tests. Prints one line a step and "ok" last;
// exits 1 on a fault. The lines also go to the file KELTO_SDK_REPORT names.
//
//   node sdk_probe.mjs list <url> <token> <rounds>  each round a new client initialises and lists the tools; its time
//   node sdk_probe.mjs nul <url> <token>            tool calls whose names and texts hold an escaped NUL get answers
//   node sdk_probe.mjs ask <url> <token>            writes main.py and waits until the person accepts the proposal
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StreamableHTTPClientTransport } from "@modelcontextprotocol/sdk/client/streamableHttp.js";
import { CallToolResultSchema } from "@modelcontextprotocol/sdk/types.js";
import { writeFileSync } from "node:fs";

const report = [];
const say = (line) => {
  report.push(line);
  console.log(line);
};
const finish = (code) => {
  if (process.env.KELTO_SDK_REPORT) writeFileSync(process.env.KELTO_SDK_REPORT, report.join("\n") + "\n");
  process.exit(code);
};

const [mode, url, token, extra] = process.argv.slice(2);

async function connect() {
  const transport = new StreamableHTTPClientTransport(new URL(url), {
    requestInit: { headers: { Authorization: `Bearer ${token}` } },
  });
  const client = new Client({ name: "kelto-sdk-probe", version: "1.0.0" });
  await client.connect(transport);
  return client;
}

async function call(client, name, args, timeout = 5000) {
  return client.callTool({ name, arguments: args }, CallToolResultSchema, { timeout });
}

try {
  if (mode === "list") {
    for (let round = 1; round <= Number(extra || 1); round++) {
      const start = performance.now();
      const client = await connect();
      const listed = await client.listTools();
      const ms = performance.now() - start;
      await client.close();
      say(`round ${round}: ${listed.tools.length} tools in ${Math.round(ms)} ms`);
    }
  } else if (mode === "nul") {
    const cases = [
      ["read_file", { file: "main\u0000.py" }],
      ["write_file", { file: "a\u0000b", text: "x" }],
      ["write_file", { file: "zero.txt", text: "a\u0000b" }],
      ["search", { query: "\u0000" }],
    ];
    const client = await connect();
    for (const [name, args] of cases) {
      const result = await call(client, name, args);
      say(`ok ${name} ${result.isError ? "refused" : "answered"}: ${JSON.stringify(result.structuredContent)}`);
    }
    await client.close();
  } else if (mode === "ask") {
    const client = await connect();
    const read = await call(client, "read_file", { file: "main.py" }, 120000);
    const version = read.structuredContent?.version;
    const wrote = await call(client, "write_file", { file: "main.py", version, text: "def update():\n    return 7\n" });
    const proposal = wrote.structuredContent?.proposal;
    say(`wrote: waiting ${wrote.structuredContent?.waiting === true} proposal ${proposal}`);
    if (!proposal) finish(1);
    const deadline = Date.now() + 120000;
    for (;;) {
      const changes = await call(client, "list_changes", {});
      const mine = changes.structuredContent?.proposals?.find((p) => p.proposal === proposal);
      if (mine && mine.state !== "waiting") {
        say(`proposal ${proposal} ${mine.state}, change ${mine.change ?? 0}`);
        break;
      }
      if (Date.now() > deadline) throw new Error("no answer from the person");
      await new Promise((r) => setTimeout(r, 100));
    }
    await client.close();
  } else {
    throw new Error(`no such mode: ${mode}`);
  }
  say("ok");
  finish(0);
} catch (error) {
  say(`FAIL ${error.message.split("\n")[0]}`);
  finish(1);
}
