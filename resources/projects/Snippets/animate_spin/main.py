# animate without by= spins on: speed is degrees a second.

SPEED: tune(30, 360) = 120


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.55, 0.75, 0.95)))
    world.spawn(x=150, y=90, layer=1, shape=Rect(20, 90, fill=(0.6, 0.45, 0.3)))
    sails = world.spawn(name="sails", x=160, y=90, layer=2)
    for angle in [0, 90, 180, 270]:
        sail = world.spawn(parent=sails,
                           shape=Rect(60, 10, fill=(0.95, 0.95, 0.9), pivot=(0, 5)))
        sail.rotation = angle
    sails.animate("rotation", speed=SPEED)
