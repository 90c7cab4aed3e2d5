# Depths: a slow tracker tune plays in a loop on the entity "music" while a
# lantern sinks and rises with it.

lantern = None


def start():
    global lantern
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.02, 0.08, 0.18)))
    world.spawn(name="music", music=Music("depths", loop=True))
    lantern = world.spawn(name="lantern", x=160, y=90, shape=Circle(10, fill=(1, 0.8, 0.3), segments=20))


def update():
    beat = world.get("music").music.beat
    if beat is not None:
        lantern.y = 90 + (beat % 4) * 6
