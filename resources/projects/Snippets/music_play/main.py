# Music plays a song of the project (song.mid) for as long as its entity lives.
# A light blinks on every beat.

last_beat = -1


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.05, 0.15)))
    world.spawn(name="band", x=160, y=150, text=Text("song.mid", align="center"),
                music=Music("song", loop=True))
    world.spawn(name="light", x=160, y=80, shape=Circle(20, fill=(1, 0.4, 0.7), segments=24))


def update():
    global last_beat
    beat = world.get("band").music.beat
    light = world.get("light")
    if beat is not None and beat != last_beat:
        last_beat = beat
        light.scale = 1.5
        light.tween("sx", "sy", to=1, duration=0.25)
