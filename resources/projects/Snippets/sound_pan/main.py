# sound.pan puts a sound between the left (-1) and the right (1) speaker.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.14, 0.1)))
    world.spawn(x=6, y=86, text=Text("L"))
    world.spawn(x=306, y=86, text=Text("R"))
    world.spawn(name="coin", x=160, y=90, shape=Circle(8, fill=(1, 0.85, 0.2)),
                sound=Sound("coin", loop=True, volume=0.4))


def update():
    coin = world.get("coin")
    coin.x = 160 + 140 * math.sin(time.t)
    coin.sound.pan = (coin.x - 160) / 160
