# render's effects go over the whole picture: scanlines like an old screen.
# Space switches them on and off.

def start():
    render.enabled = True
    render.scanlines.enabled = True
    render.scanlines.intensity = 0.6
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.2, 0.5, 0.8)))
    world.spawn(x=160, y=80, shape=Circle(40, fill=(1, 0.8, 0.3), segments=32))
    world.spawn(x=160, y=150, text=Text("Space: scanlines", align="center"))


def update():
    if input.keyboard.space.pressed:
        render.scanlines.enabled = not render.scanlines.enabled
