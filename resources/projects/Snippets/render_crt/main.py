# Three of render's effects together: a bent screen, dark corners and
# colour fringes, like an old television.

def start():
    render.enabled = True
    render.curvature.enabled = True
    render.curvature.intensity = 0.5
    render.vignette.enabled = True
    render.vignette.intensity = 0.6
    render.aberration.enabled = True
    render.aberration.intensity = 0.4
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.3, 0.6, 0.4)))
    for i in range(8):
        world.spawn(x=i * 40, y=0, layer=1, shape=Rect(20, 180, fill=(0.25, 0.5, 0.35)))
    world.spawn(name="title", x=160, y=84, text=Text("CHANNEL 3", align="center"))


def update():
    world.get("title").visible = time.frame % 40 < 30
