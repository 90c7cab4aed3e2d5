# expect: 22
async def f(): pass
