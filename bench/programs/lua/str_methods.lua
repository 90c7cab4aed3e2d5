-- Chains of string functions: trim, lower, replace, split, join, find and
-- prefix and suffix tests.
local function title(s)
  return (s:gsub("(%a)(%a*)", function(a, b) return a:upper() .. b:lower() end))
end

function run()
  local line = "  Alpha, BETA , gamma ,Delta, epsilon  "
  local total = 0
  local last = ""
  for i = 0, 4999 do
    local s = line:match("^%s*(.-)%s*$"):lower():gsub(" ", "")
    local words = {}
    for w in (s .. ","):gmatch("([^,]*),") do words[#words + 1] = w end
    last = table.concat(words, "-"):upper()
    total = total + (last:find("GAMMA", 1, true) - 1) + #title(last)
    if last:sub(1, 5) == "ALPHA" and last:sub(-7) == "EPSILON" then
      total = total + select(2, last:gsub("A", "A"))
    end
  end
  return total, last
end
