# camera.zoom: 2 shows the world twice as large around the camera's entity.

def start():
    world.spawn(x=-160, y=-90, layer=0, shape=Rect(640, 360, fill=(0.1, 0.1, 0.2)))
    for i in range(10):
        for j in range(5):
            world.spawn(x=i * 32 + 8, y=j * 36 + 10,
                        shape=Circle(6, fill=(0.3 + i * 0.07, 0.5, 1 - j * 0.15)))
    world.spawn(name="eye", x=160, y=90, camera=Camera())


def update():
    world.get("eye").camera.zoom = 1.5 + 0.6 * math.sin(time.t)
