-- A tiny tokenizer: a command script built as text, split into lines, and
-- each line scanned char by char into words and numbers.
local function build_script(n)
  local lines = {}
  for i = 0, n - 1 do
    lines[#lines + 1] = "move " .. tostring(i % 13) .. " " .. tostring(i % 7) .. " # step " .. tostring(i)
    lines[#lines + 1] = "say hello_" .. tostring(i % 5) .. " loud"
    if i % 10 == 0 then lines[#lines + 1] = "" end
  end
  return table.concat(lines, "\n")
end

local function tokenize(line)
  local tokens = {}
  local word = ""
  for k = 1, #line do
    local ch = line:sub(k, k)
    if ch == "#" then break end
    if ch == " " then
      if word ~= "" then tokens[#tokens + 1] = word end
      word = ""
    else
      word = word .. ch
    end
  end
  if word ~= "" then tokens[#tokens + 1] = word end
  return tokens
end

function run()
  local text = build_script(600)
  local counts = {}
  local total, words = 0, 0
  for line in (text .. "\n"):gmatch("([^\n]*)\n") do
    local tokens = tokenize(line)
    if #tokens > 0 then
      local head = tokens[1]
      counts[head] = (counts[head] or 0) + 1
      for k = 2, #tokens do
        local t = tokens[k]
        if t:match("^%d+$") then total = total + tonumber(t) else words = words + #t end
      end
    end
  end
  local keys = {}
  for k, v in pairs(counts) do keys[#keys + 1] = k end
  table.sort(keys)
  return total, words, keys
end
