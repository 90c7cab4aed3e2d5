-- Text built and taken apart as a game's HUD and save lines are: 200,000
-- formatted strings joined into one text, then counted and split.
local function count(text, piece)
  local n, at = 0, 1
  while true do
    local s, e = string.find(text, piece, at, true)
    if not s then return n end
    n = n + 1
    at = e + 1
  end
end

local function split(text, sep)
  local out, at = {}, 1
  while true do
    local s = string.find(text, sep, at, true)
    if not s then out[#out + 1] = string.sub(text, at); return out end
    out[#out + 1] = string.sub(text, at, s - 1)
    at = s + 1
  end
end

function run()
  local parts = {}
  for i = 0, 199999 do parts[#parts + 1] = i .. ":" .. (i % 13) end
  local text = table.concat(parts, ",")
  local sevens = count(text, ":7")
  local fields = split(text, ",")
  local last = split(fields[#fields], ":")
  return #text, sevens, #fields, last[1], last[2]
end
