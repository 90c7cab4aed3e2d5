# pitch= plays a sound faster and higher (2 is an octave up) or slower and lower.

SCALE = [1, 1.122, 1.26, 1.335, 1.498, 1.682, 1.888, 2]


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.08, 0.1, 0.12)))


def update():
    if time.frame % 10 == 0:
        step = (time.frame // 10) % len(SCALE)
        note = world.spawn(x=20 + step * 36, y=150, shape=Rect(24, 10, fill=(0.4, 0.8, 1)),
                           Note={'age': 0})
        note.sound = Sound("beep", pitch=SCALE[step], volume=0.5)
        note.tween("y", to=40 + (7 - step) * 10, duration=0.4, ease="out_quad")
    for note in world.all('Note'):
        note.Note.age += 1
        if note.Note.age > time.fps:
            world.destroy(note)
