# camera.shake(strength, frames) jolts the view: here each time the block lands.

def start():
    world.spawn(x=-20, y=-20, layer=0, shape=Rect(360, 220, fill=(0.3, 0.3, 0.4)))
    world.spawn(x=-20, y=150, layer=1, shape=Rect(360, 50, fill=(0.25, 0.2, 0.15)))
    world.spawn(name="eye", x=160, y=90, camera=Camera())
    world.spawn(name="block", x=140, y=0, shape=Rect(40, 30, fill=(0.8, 0.5, 0.3)),
                Fall={'vy': 0.0})


def update():
    block = world.get("block")
    block.Fall.vy += 0.6
    block.y += block.Fall.vy
    if block.y > 120:
        block.y = -40
        block.Fall.vy = 0.0
        world.get("eye").camera.shake(6, 15)
