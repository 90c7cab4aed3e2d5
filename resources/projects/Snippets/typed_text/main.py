# input.keyboard.text is what the person typed this frame; Backspace takes a letter back.

name = ""


def start():
    world.spawn(layer=0, shape=Rect(320, 180, fill=(0.1, 0.1, 0.12)))
    world.spawn(x=20, y=60, text=Text("Your name:"))
    world.spawn(x=20, y=80, layer=1, shape=Rect(280, 20, stroke=(1, 1, 1)))
    world.spawn(name="field", x=26, y=86, layer=2, text=Text("", color=(1, 0.85, 0.3)))


def update():
    global name
    name = (name + input.keyboard.text)[:30]
    if input.keyboard.backspace.pressed:
        name = name[:-1]
    cursor = "_" if time.frame % 20 < 10 else ""
    world.get("field").text.content = name + cursor
