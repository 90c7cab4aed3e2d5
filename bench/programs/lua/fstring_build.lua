-- Building strings piece by piece and joining the pieces.
function run()
  local parts = {}
  for i = 0, 19999 do
    parts[#parts + 1] = "item" .. i .. ":" .. (i * 2)
  end
  local text = table.concat(parts, ",")
  local line = ""
  for i = 0, 1999 do
    if #line > 200 then line = tostring(i) else line = line .. "-" .. i end
  end
  return #text, line
end
