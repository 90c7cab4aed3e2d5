// Runs the MCP conformance suite's server scenarios against Kelto's live
// endpoint. The suite sends no token, so it talks to a loopback relay that
// adds the Authorization header the test holds (and the endpoint's Host);
// everything else passes through unchanged. Writes the suite's output to the
// file KELTO_CONFORMANCE_REPORT names and exits with the suite's code;
// KELTO_CONFORMANCE_ARGS adds arguments ("--scenario ping --verbose").
//
//   node conformance_run.mjs <endpoint url> <token>
import { spawn } from "node:child_process";
import { writeFileSync } from "node:fs";
import http from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [endpointUrl, token] = process.argv.slice(2);
const target = new URL(endpointUrl);

const relay = http.createServer((request, response) => {
  const headers = { ...request.headers, host: target.host, authorization: `Bearer ${token}` };
  const upstream = http.request(
    { host: target.hostname, port: target.port, path: request.url, method: request.method, headers },
    (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    },
  );
  upstream.on("error", () => {
    response.writeHead(502);
    response.end();
  });
  request.pipe(upstream);
});
await new Promise((done) => relay.listen(0, "127.0.0.1", done));
const relayUrl = `http://127.0.0.1:${relay.address().port}/mcp`;

const here = dirname(fileURLToPath(import.meta.url));
const suite = spawn(process.execPath, [join(here, "node_modules/@modelcontextprotocol/conformance/dist/index.js"), "server", "--url", relayUrl, ...(process.env.KELTO_CONFORMANCE_ARGS ?? "").split(" ").filter(Boolean)], {
  stdio: ["ignore", "pipe", "pipe"],
});
let output = "";
suite.stdout.on("data", (d) => (output += d));
suite.stderr.on("data", (d) => (output += d));
const code = await new Promise((done) => suite.on("close", done));
relay.close();
process.stdout.write(output);
if (process.env.KELTO_CONFORMANCE_REPORT) writeFileSync(process.env.KELTO_CONFORMANCE_REPORT, output);
process.exit(code ?? 1);
