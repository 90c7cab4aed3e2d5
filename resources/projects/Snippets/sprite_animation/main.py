# animation= plays a named animation of the picture's sheet: coin.meta.json
# says the coin's "spin" shows its four cells, six a second.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.12, 0.15, 0.2)))
    for i in range(5):
        coin = world.spawn(x=36 + i * 56, y=70, sprite=Sprite("coin", animation="spin"))
        coin.scale = 3
    world.spawn(name="coin", x=156, y=120, sprite=Sprite("coin", animation="spin"))
    world.spawn(name="label", x=160, y=150, text=Text("", align="center"))


def update():
    world.get("label").text.content = "frame " + str(world.get("coin").animation.frame)
