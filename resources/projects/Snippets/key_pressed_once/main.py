# pressed is true on the one frame a key goes down; down on every frame it is held.
# Hold Space: the top count rises once, the bottom one every frame.

presses = 0
held = 0


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.15)))
    world.spawn(name="presses", x=160, y=60, text=Text("pressed: 0", align="center"))
    world.spawn(name="held", x=160, y=100, text=Text("down: 0 frames", align="center"))


def update():
    global presses, held
    space = input.keyboard.space
    if space.pressed:
        presses += 1
    if space.down:
        held += 1
    world.get("presses").text.content = "pressed: " + str(presses)
    world.get("held").text.content = "down: " + str(held) + " frames"
