# Polyline(points) joins up to five corners; closed=True joins the last to the first.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.06, 0.06, 0.12)))
    world.spawn(name="bolt", x=80, y=60,
                shape=Polyline([0, 0, 14, 20, 4, 24, 18, 50], stroke=(1, 0.9, 0.3), width=3))
    gem = Polyline([0, -24, 18, 0, 0, 24, -18, 0], stroke=(0.5, 0.9, 1), width=2, closed=True)
    world.spawn(name="gem", x=220, y=90, shape=gem)


def update():
    world.get("gem").rotation += 2
    world.get("bolt").visible = time.frame % 20 < 14
