# map.things() lists the things placed on the tilemap, as (name, row, column).
# Each "coin" becomes a spinning coin sprite there.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.55, 0.8, 0.95)))
    level = world.spawn(layer=1, map=GridMap(tilemap="meadow"))
    for name, row, column in level.map.things():
        if name == "coin":
            coin = world.spawn(x=column * 16 + 4, y=row * 16 + 4, layer=2,
                               sprite=Sprite("coin", animation="spin"))
            coin.animate("y", by=2, speed=5)
