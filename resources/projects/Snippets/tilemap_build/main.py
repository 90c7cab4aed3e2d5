# map.set(row=, column=, tile=) fills a map cell by cell: hills made in code.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.6, 0.8, 0.95)))
    level = world.spawn(layer=1, map=GridMap(rows=12, columns=20, size=(16, 16), image="tiles"))
    for column in range(20):
        top = 7 + int(2 * math.sin(column * 0.6))
        level.map.set(row=top, column=column, tile=(0, 0))
        for row in range(top + 1, 12):
            level.map.set(row=row, column=column, tile=(1, 0))
