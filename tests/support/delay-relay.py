#!/usr/bin/env python3
"""A distant server on the loopback: delay-relay.py LISTEN_PORT TARGET_HOST TARGET_PORT DELAY_MS

Accepts connections on 127.0.0.1:LISTEN_PORT and relays each to TARGET_HOST:TARGET_PORT, handing every
chunk on DELAY_MS milliseconds after it arrived, in both directions and in order: a round trip through
the relay costs twice the delay, as a link with that latency each way does. Prints "ready" once it
listens; runs until killed."""

import asyncio
import sys


async def pump(reader, writer, delay):
    queue = asyncio.Queue()
    loop = asyncio.get_running_loop()

    async def deliver():
        while True:
            due, data = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if data is None:
                writer.close()
                return
            writer.write(data)
            await writer.drain()

    sender = asyncio.create_task(deliver())
    try:
        while True:
            data = await reader.read(65536)
            queue.put_nowait((loop.time() + delay, data or None))
            if not data:
                break
        await sender
    except (ConnectionError, asyncio.CancelledError):
        sender.cancel()
        writer.close()


async def main():
    listen_port, target_host, target_port, delay_ms = sys.argv[1:5]
    delay = int(delay_ms) / 1000.0

    async def relay(client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(target_host, int(target_port))
        except OSError:
            client_writer.close()
            return
        await asyncio.gather(pump(client_reader, server_writer, delay),
                             pump(server_reader, client_writer, delay), return_exceptions=True)

    server = await asyncio.start_server(relay, "127.0.0.1", int(listen_port))
    print("ready", flush=True)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
