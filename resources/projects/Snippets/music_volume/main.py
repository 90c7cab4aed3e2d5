# music.volume goes from 0 (silent) to 1: Up and Down change it, M mutes.

volume = 0.6


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.08, 0.12)))
    world.spawn(name="band", music=Music("song", loop=True, volume=volume))
    world.spawn(x=60, y=40, text=Text("Up / Down: volume    M: mute"))
    world.spawn(x=60, y=90, layer=1, shape=Rect(200, 16, stroke=(1, 1, 1)))
    world.spawn(name="bar", x=60, y=90, layer=2,
                shape=Rect(200 * volume, 16, fill=(0.4, 0.9, 0.5)))


def update():
    global volume
    if input.keyboard.up.pressed:
        volume = min(1, volume + 0.1)
    if input.keyboard.down.pressed:
        volume = max(0, volume - 0.1)
    heard = 0 if input.keyboard.m.down else volume
    world.get("band").music.volume = heard
    world.get("bar").shape = Rect(max(1, 200 * heard), 16, fill=(0.4, 0.9, 0.5))
