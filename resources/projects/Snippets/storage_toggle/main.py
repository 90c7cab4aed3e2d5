# A bool in storage remembers a setting between runs: Space switches the lights.

lights = True


def start():
    global lights
    lights = storage.load("lights", True)
    world.spawn(name="room", layer=0, shape=Rect(320, 180, fill=(0.9, 0.85, 0.6)))
    world.spawn(name="label", x=160, y=86, text=Text("", align="center", color=(0.3, 0.3, 0.3)))
    show()


def show():
    world.get("room").shape = Rect(320, 180, fill=(0.9, 0.85, 0.6) if lights else (0.05, 0.05, 0.1))
    world.get("label").text.content = "lights on (Space)" if lights else "lights off (Space)"


def update():
    global lights
    if input.keyboard.space.pressed:
        lights = not lights
        storage.save("lights", lights)
        show()
