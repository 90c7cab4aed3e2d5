-- Sorting records by several keys: a high-score table, sprites in draw
-- order by (layer, y, id), and a plain sort of pairs.
function run()
  local seed = 99
  local scores = {}
  for i = 0, 3999 do
    seed = (seed * 1103515245 + 12345) % 2147483648
    scores[#scores + 1] = {"p" .. tostring(i % 300), seed % 10000, i}
  end
  local tbl = table.move(scores, 1, #scores, 1, {})
  table.sort(tbl, function(a, b)
    if a[2] ~= b[2] then return a[2] > b[2] end
    return a[1] < b[1]
  end)
  local sprites = {}
  for i = 0, 3999 do
    sprites[#sprites + 1] = {layer = i % 4, y = (i * 37) % 480, id = i}
  end
  table.sort(sprites, function(a, b)
    if a.layer ~= b.layer then return a.layer < b.layer end
    if a.y ~= b.y then return a.y < b.y end
    return a.id < b.id
  end)
  local ranked = {}
  for _, r in ipairs(scores) do ranked[#ranked + 1] = {r[1], r[2]} end
  table.sort(ranked, function(a, b)
    if a[1] ~= b[1] then return a[1] < b[1] end
    return a[2] < b[2]
  end)
  local top = {}
  for k = 1, 5 do top[k] = tbl[k][1] end
  return top, tbl[#tbl], sprites[1].id, sprites[#sprites].id, ranked[1], ranked[2]
end
