# camera.flash(colour, frames) covers the view with a colour that fades out.

def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.15, 0.1)))
    world.spawn(name="eye", x=160, y=90, camera=Camera())
    world.spawn(name="hero", x=150, y=120, shape=Rect(20, 20, fill=(0.4, 0.7, 1)))
    world.spawn(name="rock", x=0, y=125, shape=Circle(8, fill=(0.6, 0.6, 0.6)))


def update():
    rock = world.get("rock")
    rock.x += 4
    if rock.x > 150:
        rock.x = 0
        world.get("eye").camera.flash((1, 0.2, 0.2, 0.6), 20)
