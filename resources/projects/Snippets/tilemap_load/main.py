# GridMap(tilemap="meadow") shows meadow.tilemap, cut from its tileset tiles.png.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.55, 0.8, 0.95)))
    level = world.spawn(layer=1, map=GridMap(tilemap="meadow"))
    info = str(level.map.columns) + " by " + str(level.map.rows) + " cells"
    world.spawn(x=160, y=20, layer=200, text=Text(info, align="center", color=(0.1, 0.1, 0.3)))
